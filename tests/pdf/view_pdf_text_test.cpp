// The text of a report line as the PDF shows it (markers take no column, decoded in the
// list's code page, tabs to stops of 8), and the file that the dialog offers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "scratch_dir.h"
#include "viewer/ViewPdf.h"

namespace {

// Each case gives the list's code page, the item bytes, the text the PDF gets and its column
// count; the 0xFF bytes are markers and add nothing. Tabs go to the next multiple of 8: in "ab\tc"
// the tab pads "ab" with 6 spaces, so c stands in column 9. With markers, "ab\tc\t\xFFx" gives ab
// to 8, c at 9, a tab to 16 and x at 17.
TEST(PdfText, MarkersTakeNoColumnAndTheBytesAreDecodedAsTheListShowsThem) {
  struct Case {
    ULONG codepage;
    const char *display;
    const char *text;
    size_t columns;
  } cases[] = {
      {437, "plain", "plain", 5},
      {437, "\xFF\xFFTitle", "Title", 5},
      {437, "x\xFF" "120\xFF", "x120", 4},
      {437, "\xC9\xCD\xD1\xBB", "╔═╤╗", 4},
      {437, "\x81" "ber \xE1", "über ß", 6},
      {437, "ab\tc", "ab      c", 9},
      {437, "\xFF\xFF" "ab\tc\t\xFFx", "ab      c       x", 17},
      {437, "\t", "        ", 8},
      {437, "", "", 0},
      {1208, "\xFF" "Gr\xC3\xB6\xC3\x9F" "e\t\xE2\x82\xAC", "Größe   €", 9},
      {1208, "\xCD\xCD", "══", 2},  // not UTF-8: as in code page 437
      {819, "\xFF" "caf\xE9\xFF", "café", 4},
      {4711, "\xCD", "═", 1},  // a code page not known here reads as 437
  };
  // out starts with other text, so each call must replace what is in it rather than add to it.
  std::string out = "earlier text";
  for (const Case &c : cases) {
    // pdf_text writes the decoded text into out and returns the column count.
    EXPECT_EQ(pdf_text(out, c.display, c.codepage), c.columns) << c.text;
    EXPECT_EQ(out, c.text);
  }
}

// Points HOME and XDG_CONFIG_HOME at a scratch folder, so the real documents folder and
// user-dirs.dirs are never read; TearDown goes back to the directory the tests started in, because
// the tests change it.
class PdfDefaultPath : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("HOME", home.path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", home.file("config").c_str(), 1);
  }
  void TearDown() override { std::filesystem::current_path(cwd_); }
  ScratchDir home;

 private:
  // Taken when the fixture is built, which is before any test changes directory.
  std::filesystem::path cwd_ = std::filesystem::current_path();
};

// Empty or blank titles become report.pdf, a slash becomes a hyphen, leading dots go, runs of
// blanks become one space, and trailing dots and blanks go. The last case has 118 bytes of x and ä
// (2 bytes), 120 in all; ö would make 122, so it is dropped whole, not halved.
TEST_F(PdfDefaultPath, TheTitleBecomesAFileName) {
  struct Case {
    std::string title, name;
  } cases[] = {
      {"Weekly sales", "Weekly sales.pdf"},
      {"", "report.pdf"},
      {"  ", "report.pdf"},
      {"Sales 2024/25", "Sales 2024-25.pdf"},
      {"..hidden", "hidden.pdf"},
      {"a\tb  c. ", "a b c.pdf"},
      {"Umsätze", "Umsätze.pdf"},
      {std::string(118, 'x') + "äö", std::string(118, 'x') + "ä.pdf"},  // cut at 120 bytes, whole characters
  };
  // With no Documents folder yet, the file goes in the current directory, so the names come back
  // bare.
  std::filesystem::current_path(home.path());
  for (const Case &c : cases) EXPECT_EQ(pdf_default_path(c.title), c.name) << c.title;
}

TEST_F(PdfDefaultPath, InTheDocumentsFolderWhenThereIsOne) {
  std::filesystem::current_path(home.path());
  EXPECT_EQ(pdf_default_path("r"), "r.pdf") << "no documents folder: the current one";
  std::filesystem::create_directory(home.file("Documents"));
  EXPECT_EQ(pdf_default_path("r"), home.file("Documents/r.pdf"));
  std::filesystem::create_directories(home.file("config"));
  std::filesystem::create_directory(home.file("Dokumente"));
  // Comment lines and other keys in the file are skipped, and $HOME is expanded to the scratch
  // home.
  write_file(home.file("config/user-dirs.dirs"), "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                                 "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
  EXPECT_EQ(pdf_default_path("r"), home.file("Dokumente/r.pdf"));
  // Documents still exists, yet the answer is the current directory: a configured folder that is
  // missing does not fall back to Documents.
  write_file(home.file("config/user-dirs.dirs"), "XDG_DOCUMENTS_DIR=\"$HOME/gone\"\n");
  EXPECT_EQ(pdf_default_path("r"), "r.pdf") << "a folder that is not there: the current one";
}

}  // namespace
