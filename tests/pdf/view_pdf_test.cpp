// Save as PDF in the viewer's own shell on the headless core (whose file dialog takes
// the file it proposes): the report from a real pipe, through the list, into a PDF
// that poppler reads back page for page, in the list's code page; the box that tells
// the file or why it failed (no permission, a full disk) with nothing left behind; a
// cancelled dialog and a command chosen while it is disabled start nothing.
#include <signal.h>
#include <sys/resource.h>

#include <atomic>
#include <filesystem>
#include <memory>

#include "gui_application.h"
#include "pdf_tools.h"
#include "pm/internal/driver.h"
#include "shell/viewer_fixture.h"
#include "write_faults.h"

namespace {


// Escape sequences (markers in the list), box drawing, a tab, a line longer than a
// list item, and a report that starts and ends with a page break.
const std::string kReport =
    "\f\x1b&l1O\x1b(s3BWeekly Sales\r\n"
    "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xD1\xCD\xCD\xCD\xCD\xCD\xBB\n"
    "\xBA North  \xB3 \x1b(s1B120\x1b(s0B \xBA\n"
    "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCF\xCD\xCD\xCD\xCD\xCD\xBC\n"
    "Region\tUnits\n"
    "\fPage 2\n" +
    std::string(2000, '7') + "\n\f\n";
const std::vector<std::string> kFirstPage = {"Weekly Sales", "╔════════╤═════╗", "║ North  │ 120 ║",
                                             "╚════════╧═════╝", "Region  Units"};

class SaveAsPdf : public ViewerTest {
 protected:
  void SetUp() override {
    ViewerTest::SetUp();
    ensure_gui_application();
    setenv("HOME", scratch.path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", scratch.file("config").c_str(), 1);
    std::filesystem::create_directory(documents);
  }
  void TearDown() override {
    pm::install_driver(std::make_unique<pm::Driver>());
    ViewerTest::TearDown();
  }
  // The viewer with the whole report read.
  void start_with_report() {
    start({"pelorin", "-NUL", "Weekly", "sales"});
    write_report(kReport);
    end_report();
    wait_until([&] { return enabled(ID_ACTIONPDF); }, "the end of the report");
  }
  // Chooses Save as PDF as the menu does (a command to the frame) and waits until the
  // commands are back.
  void save() {
    pm::clear_recordings();
    WinSendMsg(frame, WM_COMMAND, MPFROMSHORT(ID_ACTIONPDF), MPFROM2SHORT(CMDSRC_MENU, FALSE));
    wait_until([&] { return enabled(ID_ACTIONPDF) && enabled(ID_ACTIONPRINT) && enabled(ID_ACTIONEXIT); },
               "the saving job");
  }
  void expect_box(ULONG id, const std::string &text, const std::string &detail, ULONG alarm) {
    auto boxes = pm::recorded_message_boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].id, id);
    EXPECT_EQ(boxes[0].text, text);
    EXPECT_EQ(boxes[0].detail, detail);
    EXPECT_EQ(boxes[0].caption, "Report Preview");
    EXPECT_EQ(pm::recorded_alarms(), std::vector<ULONG>{alarm});
  }
  const std::string documents = scratch.file("Documents");
};

TEST_F(SaveAsPdf, EachReportPageBecomesAPageWithTheTextAsTheListShowsIt) {
  start_with_report();
  save();
  const std::string pdf = documents + "/Weekly sales.pdf";
  expect_box(ID_MSG_PDFSAVED, "The report is saved as a PDF document.", pdf, WA_NOTE);
  EXPECT_EQ(pdf_info(pdf, "Pages"), "2") << "no blank page before the first page break or after the last";
  EXPECT_EQ(pdf_info(pdf, "Title"), "Weekly sales");

  const std::string text = pdf_text(pdf);
  const size_t page_break = text.find('\f');
  ASSERT_NE(page_break, std::string::npos);
  std::string first = text.substr(0, page_break), second = text.substr(page_break + 1);
  std::string expected_first;
  for (const std::string &line : kFirstPage) expected_first += line + "\n";
  EXPECT_EQ(first, expected_first);
  // The long line goes on over as many rows as it needs, and none of it is lost.
  ASSERT_EQ(second.rfind("Page 2\n", 0), 0u) << second;
  std::string digits;
  for (char c : second.substr(7))
    if (c != '\n' && c != '\f') digits += c;
  EXPECT_EQ(digits, std::string(2000, '7'));
}

// A UTF-8 report shows as UTF-8 in the list, and so in the document.
TEST_F(SaveAsPdf, TheTextIsDecodedInTheListsCodePage) {
  start({"pelorin", "-NUL", "Größen"});
  write_report("Gr\xC3\xB6\xC3\x9F" "e  \x1b(s3B\xE2\x82\xAC 12\n");
  end_report();
  wait_until([&] { return enabled(ID_ACTIONPDF); }, "the end of the report");
  wait_until([&] { return LONGFROMMR(WinSendMsg(list, LM_QUERYCODEPAGE, nullptr, nullptr)) == 1208; },
             "the list showing UTF-8");
  save();
  const std::string pdf = documents + "/Größen.pdf";
  expect_box(ID_MSG_PDFSAVED, "The report is saved as a PDF document.", pdf, WA_NOTE);
  EXPECT_EQ(pdf_text(pdf), "Größe  € 12\n\f");
}

TEST_F(SaveAsPdf, AFailureTellsWhyAndLeavesNoFile) {
  struct Case {
    const char *what;
    std::string folder;
    rlim_t file_size_limit;
    const char *reason;
  } cases[] = {
      {"no permission", unwritable_directory(scratch), RLIM_INFINITY, "permission denied"},
      {"a full disk", documents, 4096, "disk full"},
  };
  start_with_report();
  std::filesystem::create_directory(scratch.file("config"));
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    write_file(scratch.file("config/user-dirs.dirs"), "XDG_DOCUMENTS_DIR=\"" + c.folder + "\"\n");
    std::vector<std::filesystem::path> before;
    for (const auto &entry : std::filesystem::directory_iterator(c.folder)) before.push_back(entry.path());
    {
      FileSizeLimit limit(c.file_size_limit);
      save();
    }

    const std::string pdf = c.folder + "/Weekly sales.pdf";
    expect_box(ID_MSG_PDFFAILED, "The report could not be saved as a PDF document.", pdf + ": " + c.reason, WA_ERROR);
    std::vector<std::filesystem::path> after;
    for (const auto &entry : std::filesystem::directory_iterator(c.folder)) after.push_back(entry.path());
    EXPECT_EQ(after, before) << "a file was left behind";
  }
}

// Answers every file dialog with Cancel, and counts them.
class CancellingDriver : public pm::Driver {
 public:
  bool file_dialog(pm::FileDialogRequest &) override {
    ++asked;
    return false;
  }
  std::atomic<int> asked{0};
};

TEST_F(SaveAsPdf, ACancelledDialogOrADisabledCommandStartsNothing) {
  auto cancelling = std::make_unique<CancellingDriver>();
  CancellingDriver *d = cancelling.get();
  pm::install_driver(std::move(cancelling));
  start({"pelorin", "-NUL", "Weekly", "sales"});
  write_report(kReport);
  wait_until([&] { return item_count() > 0; }, "the first lines");
  EXPECT_FALSE(enabled(ID_ACTIONPDF)) << "before the report has ended";
  WinSendMsg(frame, WM_COMMAND, MPFROMSHORT(ID_ACTIONPDF), MPFROM2SHORT(CMDSRC_MENU, FALSE));
  EXPECT_EQ(d->asked, 0) << "a disabled command asked for a file";

  end_report();
  wait_until([&] { return enabled(ID_ACTIONPDF); }, "the end of the report");
  save();
  EXPECT_EQ(d->asked, 1);
  EXPECT_TRUE(pm::recorded_message_boxes().empty());
  EXPECT_TRUE(std::filesystem::is_empty(documents));
}

}  // namespace
