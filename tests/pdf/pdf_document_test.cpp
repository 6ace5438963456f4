// PDF documents of text pages, read back with poppler's pdftotext and pdfinfo: pages
// and sheets, the text as written (box-drawing characters included), the paper, the
// font fitted to the widest line, and failures (and a process that ends while
// writing) that leave no file behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "pdf/pmpdf.h"
#include "gui_application.h"
#include "pdf_tools.h"
#include "scratch_dir.h"
#include "write_faults.h"

namespace {


using Page = std::vector<std::string>;

// Writes the pages into `path` and returns the result of the first call that fails.
APIRET write_document(const std::string &path, const std::vector<Page> &pages, PDFDOCINFO info) {
  HPDF hpdf = 0;
  if (APIRET rc = PdfOpenDocument(path.c_str(), &info, &hpdf)) return rc;
  for (const Page &page : pages) {
    std::vector<PCSZ> lines;
    for (const std::string &line : page) lines.push_back(line.c_str());
    if (APIRET rc = PdfAddPage(hpdf, static_cast<ULONG>(lines.size()), lines.data())) {
      EXPECT_EQ(PdfDiscardDocument(hpdf), NO_ERROR);
      return rc;
    }
  }
  return PdfCloseDocument(hpdf);
}

PDFDOCINFO doc_info(ULONG paper, ULONG columns = 80, ULONG rows = 66) {
  return PDFDOCINFO{sizeof(PDFDOCINFO), "Quarterly report", paper, columns, rows};
}

// pdftotext's text as sheets of lines, without the empty line that its form feed ends.
std::vector<Page> sheets_of(const std::string &text) {
  std::vector<Page> sheets(1);
  std::string line;
  for (char c : text) {
    if (c == '\n') {
      sheets.back().push_back(line);
      line.clear();
    } else if (c == '\f') {
      sheets.emplace_back();
    } else {
      line += c;
    }
  }
  sheets.pop_back();  // after the last form feed
  return sheets;
}

Page numbered_lines(int first, int last) {
  Page lines;
  for (int i = first; i <= last; ++i) lines.push_back("line " + std::to_string(i));
  return lines;
}

std::set<std::string> names_in(const std::string &dir) {
  std::set<std::string> names;
  for (const auto &entry : std::filesystem::directory_iterator(dir)) names.insert(entry.path().filename());
  return names;
}

class PdfDocument : public ::testing::Test {
 protected:
  void SetUp() override { ensure_gui_application(); }
  ScratchDir dir;
};

TEST_F(PdfDocument, EachPageStartsASheetAndALongPageGoesOnOverMore) {
  const Page boxes = {"╔══════╤═══════╗", "║ Name │ Total ║", "╟──────┼───────╢", "║ ab   │   1.5 ║",
                      "╚══════╧═══════╝", "", "    indented   x", "Ünïcödé ½ ß"};
  const Page long_page = numbered_lines(1, 150);
  struct Case {
    ULONG paper;
    const char *size;
  } cases[] = {{PDF_PAPER_A4, "595 x 842 pts (A4)"}, {PDF_PAPER_LETTER, "612 x 792 pts (letter)"}};
  for (const Case &c : cases) {
    const std::string path = dir.file("report.pdf");
    ASSERT_EQ(write_document(path, {boxes, {}, long_page}, doc_info(c.paper, 80, 150)), NO_ERROR) << c.size;
    EXPECT_EQ(pdf_info(path, "Page size"), c.size);
    EXPECT_EQ(pdf_info(path, "Pages"), "5");  // 1 + a blank one + 150 lines at 66 a sheet
    EXPECT_EQ(pdf_info(path, "Title"), "Quarterly report");
    std::vector<Page> expected = {boxes, {}, numbered_lines(1, 66), numbered_lines(67, 132), numbered_lines(133, 150)};
    EXPECT_EQ(sheets_of(pdf_text(path)), expected) << c.size;
  }
}

TEST_F(PdfDocument, TheFontFitsTheWidestLineAndWiderLinesGoOnOverRows) {
  struct Case {
    ULONG columns;  // what the document is told
    size_t length;  // the line written
    bool one_row;
  } cases[] = {{132, 132, true}, {80, 80, true}, {80, 132, false}, {1000, 1000, false}};
  for (const Case &c : cases) {
    std::string line;
    for (size_t i = 0; i < c.length; ++i) line += static_cast<char>('a' + i % 26);
    const std::string path = dir.file("wide.pdf");
    ASSERT_EQ(write_document(path, {{line, "end"}}, doc_info(PDF_PAPER_A4, c.columns)), NO_ERROR);
    std::vector<Page> sheets = sheets_of(pdf_text(path));
    ASSERT_EQ(sheets.size(), 1u);
    Page rows = sheets[0];
    ASSERT_EQ(rows.back(), "end");
    rows.pop_back();
    EXPECT_EQ(rows.size() == 1, c.one_row) << c.columns << " columns, a line of " << c.length;
    std::string joined;
    for (const std::string &row : rows) joined += row;
    EXPECT_EQ(joined, line) << "nothing of the line is lost";
  }
}

TEST_F(PdfDocument, DefaultPaperIsTheLocales) {
  // The build compiles a locale that prefers Letter: the machine need not have one.
  const char *locales = std::getenv("PELORIN_TEST_LOCPATH");
  ASSERT_NE(locales, nullptr);
  unsetenv("LC_ALL");
  struct Case {
    const char *lc_paper;
    ULONG paper;
    const char *size;
  } cases[] = {
      {"C", PDF_PAPER_A4, "595 x 842 pts (A4)"},
      {"en_US.UTF-8", PDF_PAPER_LETTER, "612 x 792 pts (letter)"},
      {"xx_NOWHERE.UTF-8", PDF_PAPER_A4, "595 x 842 pts (A4)"},
  };
  setenv("LOCPATH", locales, 1);
  for (const Case &c : cases) {
    setenv("LC_PAPER", c.lc_paper, 1);
    EXPECT_EQ(PdfQueryDefaultPaper(), c.paper) << c.lc_paper;
    const std::string path = dir.file("default.pdf");
    ASSERT_EQ(write_document(path, {{"x"}}, doc_info(PDF_PAPER_DEFAULT)), NO_ERROR);
    EXPECT_EQ(pdf_info(path, "Page size"), c.size) << c.lc_paper;
  }
  unsetenv("LOCPATH");
  unsetenv("LC_PAPER");
}

TEST_F(PdfDocument, AFailureLeavesNoFileAndAnOldOneAsItWas) {
  const std::string unwritable = unwritable_directory(dir);
  std::vector<Page> big;  // well over the limit below, and over the writer's buffer
  for (int p = 0; p < 300; ++p) big.push_back(numbered_lines(p * 66, p * 66 + 65));
  struct Case {
    const char *what;
    std::string folder, name;
    bool old_file;
    rlim_t limit;
    APIRET rc;
  } cases[] = {
      {"no such folder", dir.file("missing"), "report.pdf", false, RLIM_INFINITY, ERROR_PATH_NOT_FOUND},
      {"no permission", unwritable, "report.pdf", false, RLIM_INFINITY, ERROR_ACCESS_DENIED},
      {"the name is a folder's", dir.path(), "folder", false, RLIM_INFINITY, ERROR_ACCESS_DENIED},
      {"disk full", dir.path(), "report.pdf", false, 64 * 1024, ERROR_DISK_FULL},
      {"disk full, over an older file", dir.path(), "report.pdf", true, 64 * 1024, ERROR_DISK_FULL},
  };
  std::filesystem::create_directory(dir.file("folder"));
  for (const Case &c : cases) {
    const std::string path = c.folder + "/" + c.name;
    if (c.old_file) write_file(path, "the older report");
    const bool listable = std::filesystem::is_directory(c.folder);
    std::set<std::string> before = listable ? names_in(c.folder) : std::set<std::string>{};
    {
      FileSizeLimit limit(c.limit);
      EXPECT_EQ(write_document(path, big, doc_info(PDF_PAPER_A4)), c.rc) << c.what;
    }
    if (listable) {
      EXPECT_EQ(names_in(c.folder), before) << c.what << ": a file was left behind";
    }
    if (c.old_file) {
      EXPECT_EQ(read_file(path), "the older report") << c.what;
    }
    std::filesystem::remove(path);
  }
}

// The program ends (its window closed) while a document is being written: the
// document's thread ends with the process, and its temporary file goes too.
TEST_F(PdfDocument, AProcessThatEndsWhileWritingLeavesNoFile) {
  PDFDOCINFO info = doc_info(PDF_PAPER_A4);
  HPDF hpdf = 0;
  ASSERT_EQ(PdfOpenDocument(dir.file("report.pdf").c_str(), &info, &hpdf), NO_ERROR);
  PCSZ line = "text";
  ASSERT_EQ(PdfAddPage(hpdf, 1, &line), NO_ERROR);
  ASSERT_EQ(names_in(dir.path()).size(), 1u) << "the temporary file";
  pid_t pid = fork();
  if (pid == 0) DosExit(EXIT_PROCESS, 0);  // the document still open
  ASSERT_GT(pid, 0);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(names_in(dir.path()).empty());
  EXPECT_EQ(PdfDiscardDocument(hpdf), NO_ERROR);
}

TEST_F(PdfDocument, HandlesEndWithTheDocumentAndADiscardedOneLeavesNothing) {
  PDFDOCINFO info = doc_info(PDF_PAPER_A4);
  HPDF hpdf = 0;
  ASSERT_EQ(PdfOpenDocument(dir.file("gone.pdf").c_str(), &info, &hpdf), NO_ERROR);
  PCSZ line = "text";
  EXPECT_EQ(PdfAddPage(hpdf, 1, &line), NO_ERROR);
  EXPECT_EQ(PdfDiscardDocument(hpdf), NO_ERROR);
  EXPECT_TRUE(names_in(dir.path()).empty());
  EXPECT_EQ(PdfAddPage(hpdf, 1, &line), ERROR_INVALID_HANDLE);
  EXPECT_EQ(PdfCloseDocument(hpdf), ERROR_INVALID_HANDLE);
  EXPECT_EQ(PdfCloseDocument(0), ERROR_INVALID_HANDLE);

  info.cb = 0;
  EXPECT_EQ(PdfOpenDocument(dir.file("x.pdf").c_str(), &info, &hpdf), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(hpdf, 0u);
  info = doc_info(7);
  EXPECT_EQ(PdfOpenDocument(dir.file("x.pdf").c_str(), &info, &hpdf), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(PdfOpenDocument("", &info, &hpdf), ERROR_INVALID_PARAMETER);

  // No pages at all still makes a document a reader can open.
  ASSERT_EQ(write_document(dir.file("empty.pdf"), {}, doc_info(PDF_PAPER_A4)), NO_ERROR);
  EXPECT_EQ(pdf_info(dir.file("empty.pdf"), "Pages"), "1");
}

}  // namespace
