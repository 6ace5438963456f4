// Help libraries: the text format, the programs' own help files, and where a library
// is found (beside the program, then on the HELP path).
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "pm/internal/helpfile.h"
#include "scratch_dir.h"

namespace {

using pm::find_help_library;
using pm::parse_help_library;

// The input mixes CRLF and LF endings. The expectations show four things: a title loses the blanks
// around it, a panel's text keeps inner indentation and the blank line between paragraphs, comment
// lines and blank lines at either end are dropped, and a panel with no text is still kept.
TEST(HelpLibrary, ReadsPanelsWithTheirTitlesAndTextAsWritten) {
  auto library = parse_help_library(
      "@pelorin-help 1\r\n"
      "# a comment before the first panel\r\n"
      "\r\n"
      "@panel 10005   The report list  \r\n"
      "\r\n"
      "First line,\r\n"
      "  indented second line.\r\n"
      "# a comment inside a panel\r\n"
      "\r\n"
      "Second paragraph.\r\n"
      "\r\n"
      "\r\n"
      "@panel 9999 Keys\n"
      "F1  Help\n"
      "@panel 65535 Empty panel\n");
  ASSERT_TRUE(library);
  // Three panels only: the comment and blank lines before the first panel make no panel, and 65535
  // is accepted where 0 and 65536 are refused below.
  ASSERT_EQ(library->size(), 3u);
  EXPECT_EQ(library->at(10005).title, "The report list");
  EXPECT_EQ(library->at(10005).text, "First line,\n  indented second line.\n\nSecond paragraph.");
  EXPECT_EQ(library->at(9999).title, "Keys");
  EXPECT_EQ(library->at(9999).text, "F1  Help");
  EXPECT_EQ(library->at(65535).text, "");
}

TEST(HelpLibrary, RefusesWhatIsNotAHelpLibrary) {
  const struct {
    const char *what;
    const char *content;
  } cases[] = {
      {"empty file", ""},
      {"no first line", "@panel 1 One\ntext\n"},
      {"another format", "@pelorin-help 2\n@panel 1 One\n"},
      {"no panel", "@pelorin-help 1\n# nothing here\n"},
      {"text before the first panel", "@pelorin-help 1\nstray text\n@panel 1 One\n"},
      {"panel without a title", "@pelorin-help 1\n@panel 1\n"},
      {"panel number 0", "@pelorin-help 1\n@panel 0 Zero\n"},
      {"panel number too large", "@pelorin-help 1\n@panel 65536 Big\n"},
      {"panel number not a number", "@pelorin-help 1\n@panel 12a Mixed\n"},
      {"negative panel number", "@pelorin-help 1\n@panel -1 Negative\n"},
      {"a number twice", "@pelorin-help 1\n@panel 7 One\n@panel 7 Two\n"},
      {"unknown directive", "@pelorin-help 1\n@panel 7 One\n@include other.hlp\n"},
      {"binary bytes", "\x7f" "ELF\x02\x01\x01"},
  };
  // Each case must make parse_help_library test false, even "unknown directive", whose valid panel
  // 7 comes before the bad line.
  for (const auto &c : cases) EXPECT_FALSE(parse_help_library(c.content)) << c.what;
}

// Reads the help sources in the source tree, not an installed copy, so a number added to a set
// must also be added to that help file.
TEST(HelpLibrary, TheProgramsHelpFilesHaveEveryPanelTheyAreAskedFor) {
  const struct {
    const char *file;
    std::set<USHORT> panels;
  } cases[] = {
      {"Pelorin.Hlp", {9999, 10000, 10004, 10005, 10006, 10007, 10009, 10020, 10021, 10022}},
      {"Ptest.Hlp", {9999, 10000, 10004, 10007, 10008}},
  };
  for (const auto &c : cases) {
    auto library = parse_help_library(read_file(std::string(PELORIN_HELP_SOURCE_DIR) + "/" + c.file));
    ASSERT_TRUE(library) << c.file;
    for (USHORT panel : c.panels) {
      // ASSERT ends the case on a missing number, so at() on the next line is only reached for a
      // panel the library has.
      ASSERT_TRUE(library->count(panel)) << c.file << " lacks panel " << panel;
      EXPECT_FALSE(library->at(panel).text.empty()) << c.file << " panel " << panel;
    }
  }
}

// Each test gets a fresh scratch tree: a program directory, the directory its help is installed in
// relative to it, and two HELP path directories.
class HelpLibraryPlace : public ::testing::Test {
 protected:
  // A program in prefix/bin with its help files where they are installed, and two
  // directories for the HELP path.
  void SetUp() override {
    std::filesystem::create_directories(program_dir);
    std::filesystem::create_directories(installed_dir);
    std::filesystem::create_directories(dir_a);
    std::filesystem::create_directories(dir_b);
  }
  ScratchDir scratch;
  std::string program_dir = scratch.file("prefix/bin");
  // lexically_normal makes the expected text equal to what find_help_library returns, even when
  // PELORIN_HELP_RELDIR climbs out of bin with "..".
  std::string installed_dir = (std::filesystem::path(program_dir) / PELORIN_HELP_RELDIR).lexically_normal().string();
  std::string dir_a = scratch.file("a"), dir_b = scratch.file("b");
};

TEST_F(HelpLibraryPlace, BesideTheProgramFirstThenTheHelpPathInOrder) {
  write_file(installed_dir + "/Both.Hlp", "x");
  write_file(dir_a + "/Both.Hlp", "x");
  write_file(dir_a + "/A.Hlp", "x");
  write_file(dir_b + "/A.Hlp", "x");
  write_file(dir_b + "/B.Hlp", "x");
  std::filesystem::create_directories(dir_a + "/Dir.Hlp");  // a directory is no library
  write_file(dir_b + "/Dir.Hlp", "x");
  // The path has empty entries at its start, in its middle and at its end; the lookups below still
  // find a and b in that order.
  const std::string help_path = "::" + dir_a + "::" + dir_b + ":";

  // Both.Hlp is both installed and in a; the installed copy wins.
  EXPECT_EQ(find_help_library("Both.Hlp", program_dir, help_path.c_str()), installed_dir + "/Both.Hlp");
  // A.Hlp is in a and b; a wins because it comes first on the path.
  EXPECT_EQ(find_help_library("A.Hlp", program_dir, help_path.c_str()), dir_a + "/A.Hlp");
  EXPECT_EQ(find_help_library("B.Hlp", program_dir, help_path.c_str()), dir_b + "/B.Hlp");
  // A directory named Dir.Hlp in a is passed over, and b's file is taken.
  EXPECT_EQ(find_help_library("Dir.Hlp", program_dir, help_path.c_str()), dir_b + "/Dir.Hlp");
  EXPECT_EQ(find_help_library("None.Hlp", program_dir, help_path.c_str()), "");
  // Without a HELP path only the installed directory is searched, and B.Hlp is not there.
  EXPECT_EQ(find_help_library("B.Hlp", program_dir, nullptr), "");
  // The name is matched as given: no other case is tried.
  EXPECT_EQ(find_help_library("b.hlp", program_dir, help_path.c_str()), "");
}

TEST_F(HelpLibraryPlace, ANameWithADirectoryIsOpenedAsGivenOnly) {
  write_file(dir_a + "/A.Hlp", "x");
  write_file(dir_b + "/A.Hlp", "x");
  // A name with a directory part is taken as the path itself when that file exists, even though a
  // HELP path is given.
  EXPECT_EQ(find_help_library(dir_a + "/A.Hlp", program_dir, dir_b.c_str()), dir_a + "/A.Hlp");
  // Not looked for on the HELP path under its last part.
  EXPECT_EQ(find_help_library("sub/A.Hlp", program_dir, dir_b.c_str()), "");
}

}  // namespace
