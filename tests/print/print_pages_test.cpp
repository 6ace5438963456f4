// Printing chosen pages: the page list as typed, and the bytes that a print of some
// pages, with or without the report's setup first and in several copies, delivers to
// a file through the real print job. A print of every page is the Print command's.
#include <gtest/gtest.h>

#include "print/print_job_window.h"
#include "scratch_dir.h"
#include "viewer/ViewPages.h"

namespace {

// Checks pages_parse on a report of 10 pages. Accepted ranges come back sorted and merged where
// they overlap or touch: "1-3,4,6-8,5" gives 1-8. An open range such as "5-" runs to page 10, and
// each refusal carries its own reason. Then copies_parse accepts only 1 to 999.
TEST(PageList, ReadsNumbersAndRangesOrRefusesWithAReason) {
  struct Case {
    const char *text;
    std::vector<std::pair<LONG, LONG>> ranges;  // empty: refused
    const char *refusal;
  } cases[] = {
      {"1-3,7", {{1, 3}, {7, 7}}, ""},
      {" 2 , 4 - 5 ", {{2, 2}, {4, 5}}, ""},
      {"5-", {{5, 10}}, ""},
      {"8-,1", {{1, 1}, {8, 10}}, ""},
      {"7,1-3,2", {{1, 3}, {7, 7}}, ""},
      {"1-3,4,6-8,5", {{1, 8}}, ""},
      {"10", {{10, 10}}, ""},
      {"", {}, "Type the pages to print, such as 1-3,7."},
      {"11", {}, "There is no page 11: the report has 10."},
      {"2-12", {}, "There is no page 12: the report has 10."},
      {"0", {}, "Pages are counted from 1."},
      {"3-1", {}, "A range goes from the lower page to the higher: 1-3, not 3-1."},
      {"1,,2", {}, "Type pages such as 1-3,7: numbers and ranges, with commas between."},
      {"1-2-3", {}, "Type pages such as 1-3,7: numbers and ranges, with commas between."},
      {"p2", {}, "Type pages such as 1-3,7: numbers and ranges, with commas between."},
      {"1;2", {}, "Type pages such as 1-3,7: numbers and ranges, with commas between."},
      {"9999999999", {}, "Type pages such as 1-3,7: numbers and ranges, with commas between."},
  };
  // Each case checks the return value first. The ranges are compared only on success and the
  // refusal only on failure, so what got holds after a refusal is never checked.
  for (const Case &c : cases) {
    std::vector<PageRange> got;
    std::string refusal;
    const bool ok = pages_parse(c.text, 10, got, refusal);
    EXPECT_EQ(ok, !c.ranges.empty()) << c.text;
    std::vector<std::pair<LONG, LONG>> pairs;
    // PageRange is flattened to pairs so that EXPECT_EQ can compare and print the whole list at
    // once.
    for (const PageRange &r : got) pairs.emplace_back(r.first, r.last);
    if (ok) EXPECT_EQ(pairs, c.ranges) << c.text;
    else EXPECT_EQ(refusal, c.refusal) << c.text;
  }
  // A want of 0 marks a refused text: zero, 1000, empty, a trailing letter and a sign all get the
  // same refusal.
  const std::pair<const char *, LONG> copies[] = {{"1", 1}, {" 3 ", 3}, {"999", 999}, {"0", 0},
                                                  {"1000", 0}, {"", 0},  {"2x", 0},    {"-1", 0}};
  for (const auto &[text, want] : copies) {
    // n starts at -1 so that a success which left n untouched fails the comparison with want.
    LONG n = -1;
    std::string refusal;
    EXPECT_EQ(copies_parse(text, n, refusal), want != 0) << text;
    if (want) EXPECT_EQ(n, want) << text;
    else EXPECT_EQ(refusal, "Type a number of copies from 1 to 999.") << text;
  }
}

// Four pages; the report's setup (reset, landscape) before its first text.
const char kReport[] =
    "\x1b" "E\x1b&l1OTitle\n"
    "one\n"
    "\ftwo\x1b(s3B bold\n"
    "2b\n"
    "\fthree\n"
    "\ffour\n";
// The reset and landscape sequences that open kReport before "Title". Pages other than the first
// get them ahead of their own bytes when setup_first is set.
const std::string kSetup = "\x1b" "E\x1b&l1O";
// Expected pages as delivered: each LF becomes CR LF. A page that a form feed ends closes with one
// more CR LF and the form feed, which belong to it and not to the page after.
const std::string kPage1 = "\x1b" "E\x1b&l1OTitle\r\none\r\n\r\n\f";
const std::string kPage2 = "two\x1b(s3B bold\r\n2b\r\n\r\n\f";
const std::string kPage3 = "three\r\n\r\n\f";
// The last page has no form feed of its own, so copies of it are parted by an added "\f", as the
// copy cases show.
const std::string kPage4 = "four\r\n";
const std::string kWhole = kPage1 + kPage2 + kPage3 + kPage4;

// Blanks enough to cut a line into several list items.
const std::string kBlanks(4000, ' ');

// page_count is what the choice says the report has, and empty ranges means every page. printed is
// the exact byte string that the file must hold afterwards.
struct PagesCase {
  const char *name;
  std::string report;
  LONG page_count;
  std::vector<PageRange> ranges;
  bool setup_first;
  LONG copies;
  std::string printed;
};

// In "setup spread over lines and pages", ESC E comes from page 1 and the landscape and bold
// sequences from page 2, all before "Hello". So page 3 gets all three joined, while page 2 gets
// only ESC E and keeps its own. In the 0xFF case that byte is the first text, so nothing is setup.
std::vector<PagesCase> pages_cases() {
  return {
      {"every page is the Print command's bytes", kReport, 4, {}, true, 1, kWhole},
      {"all four named", kReport, 4, {{1, 4}}, true, 1, kWhole},
      {"one page, the setup first", kReport, 4, {{2, 2}}, true, 1, kSetup + kPage2},
      {"one page without the setup", kReport, 4, {{2, 2}}, false, 1, kPage2},
      {"a range", kReport, 4, {{2, 3}}, true, 1, kSetup + kPage2 + kPage3},
      {"page 1 among them: no setup besides its own", kReport, 4, {{1, 1}, {3, 3}}, true, 1, kPage1 + kPage3},
      {"the last page, ending without a page break", kReport, 4, {{4, 4}}, true, 1, kSetup + kPage4},
      {"two copies of a range ending with a page break", kReport, 4, {{2, 3}}, true, 2,
       kSetup + kPage2 + kPage3 + kSetup + kPage2 + kPage3},
      {"two copies of the last page: a page break between", kReport, 4, {{4, 4}}, true, 2,
       kSetup + kPage4 + "\f" + kSetup + kPage4},
      {"three copies of everything", kReport, 4, {}, true, 3, kWhole + "\f" + kWhole + "\f" + kWhole},
      {"a report without separators is one page", "a\n\x1b" "Eb\n", 1, {{1, 1}}, true, 2,
       "a\r\n\x1b" "Eb\r\n\fa\r\n\x1b" "Eb\r\n"},
      {"what follows a report's last page break belongs to its last page", "a\n\f\n", 1, {{1, 1}}, true, 2,
       "a\r\n\r\n\f\r\na\r\n\r\n\f\r\n"},
      {"setup spread over lines and pages before the first text",
       "\x1b" "E\n\f\x1b&l1O\n\x1b(s3BHello\nx\n\fp3\n", 3, {{3, 3}}, true, 1,
       "\x1b" "E\x1b&l1O\x1b(s3Bp3\r\n"},
      {"a page that holds the first text has the rest of the setup itself",
       "\x1b" "E\n\f\x1b&l1O\n\x1b(s3BHello\nx\n\fp3\n", 3, {{2, 2}}, true, 1,
       "\x1b" "E\x1b&l1O\r\n\x1b(s3BHello\r\nx\r\n\r\n\f"},
      {"a line longer than an item, its sequences in its pieces, goes out once",
       "\x1b" "E\n\f\x1b&l1O" + kBlanks + "\x1b(s3BHello\nx\n\fp3\n", 3, {{2, 2}}, true, 1,
       "\x1b" "E\x1b&l1O" + kBlanks + "\x1b(s3BHello\r\nx\r\n\r\n\f"},
      {"a 0xFF byte is text: no setup behind it", "\xFF" "x\x1b" "E\n\fy\n", 2, {{2, 2}}, true, 1, "y\r\n"},
  };
}

TEST_F(PrintJob, ChosenPagesArriveAsPrintWouldSendThemAndTheStoreComesRound) {
  ScratchDir dir;
  const std::string file = dir.file("pages.prn");
  for (const PagesCase &c : pages_cases()) {
    SCOPED_TRACE(c.name);
    // read_report empties the list first, so each case prints only its own report.
    read_report(c.report);
    PrintChoice choice;
    choice.ranges = c.ranges;
    choice.page_count = c.page_count;
    choice.setup_first = c.setup_first;
    choice.copies = c.copies;
    print_to(0, file, choice);
    EXPECT_TRUE(same_bytes(read_file(file), c.printed));
    expect_shown(kPrintedMessage);
    // Every sequence is back in the store: the same print again, to another file.
    print_to(0, file + "2", choice);
    EXPECT_TRUE(same_bytes(read_file(file + "2"), c.printed));
  }
  // And the Print command afterwards still sends the whole report exactly.
  read_report(kReport);
  // A chosen-pages print runs just before the Print command, so the whole report arriving shows
  // that the command does not carry over that choice.
  print_to(0, file, PrintChoice{{{3, 3}}, 4, true, 2});
  print(0, file);
  EXPECT_EQ(read_file(file), kWhole);
}

}  // namespace
