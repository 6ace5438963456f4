// Reading a report in the viewer on the headless core, with the report on a real
// pipe: the find bar (typing, next, previous, round the report, not found, while the
// report still arrives), the status line, going to a page or line, copying the
// selected lines, the code page guess and its overrides, and the zoom kept in the
// profile.
#include <fstream>
#include <sstream>

#include "viewer/ViewCopy.h"
#include "viewer/ViewFind.h"
#include "viewer/ViewGoto.h"
#include "viewer/ViewLook.h"
#include "viewer/ViewStatus.h"
#include "viewer_fixture.h"

namespace {

// Each search helper below waits until find_running() is false, so the checks that follow see the
// finished search rather than one still under way.
class ReadingTest : public ViewerTest {
 protected:
  HWND bar() { return WinWindowFromID(frame, ID_FINDBAR); }
  std::string text_of(HWND hwnd) {
    char buf[512] = {};
    WinQueryWindowText(hwnd, sizeof buf, buf);
    return buf;
  }
  std::string status() { return text_of(WinWindowFromID(frame, ID_STATUSLINE)); }
  std::string note() { return text_of(WinWindowFromID(bar(), ID_FINDNOTE)); }
  // The list's cursor and its first selected item are queried apart, because the tests expect a
  // match to move both to the same item.
  LONG cursor() { return LONGFROMMR(WinSendMsg(list, LM_QUERYSELECTION, MPFROMLONG(LIT_CURSOR), nullptr)); }
  LONG first_selected() { return LONGFROMMR(WinSendMsg(list, LM_QUERYSELECTION, MPFROMLONG(LIT_FIRST), nullptr)); }
  // Types text into the find bar, as the user does, and waits for the search.
  void type(const char *text) {
    WinSetDlgItemText(bar(), ID_FINDTEXT, text);
    wait_until([] { return !find_running(); }, "the search");
  }
  // A true backward searches towards the top, as "previous" in the find steps; false is "next".
  void step(bool backward) {
    find_step(backward);
    wait_until([] { return !find_running(); }, "the search");
  }
  // Closing the writer lets the reader see the end of input; once in_hwnd is 0 its thread has
  // ended, and the serve() that follows dispatches what it left waiting in the main queue.
  void read_whole(const std::string &report) {
    write_report(report);
    end_report();
    wait_until([] { return in_hwnd.load() == 0; }, "the report");
    serve();
  }
};

// Three pages, as list items: 0 Sales, 1 North, 2 Total, 3 (empty), 4 separator,
// 5 Page 2, 6 South, 7 "Total" split by a printer sequence, 8 (empty), 9 separator,
// 10 (empty), 11 Page 3, 12 Total.
const char kReport[] =
    "Sales\n"
    "North 10\n"
    "Total 10\n"
    "\fPage 2\n"
    "South 5\n"
    "To\x1B(s3Btal 5\n"
    "\f\n"
    "Page 3\n"
    "Total 15\n";

// Indices refer to kReport's items: "total" matches 2, then 7, where the printer sequence inside
// "To…tal" is skipped, then 12. With Match case, "total 1" finds nothing and the selection stays
// at 12; "Total 1" matches 12 itself because typing searches from the cursor's line, so the next
// step goes round to 2.
TEST_F(ReadingTest, FindTypesStepsAndGoesRound) {
  start({"pelorin", "-NUL"});
  read_whole(kReport);
  find_show();
  EXPECT_TRUE(WinIsWindowVisible(bar()));
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), WinWindowFromID(bar(), ID_FINDTEXT));
  struct Step {
    const char *what;
    std::function<void()> act;
    LONG selected;
    const char *note;
  } steps[] = {
      {"typing searches from the cursor", [&] { type("tot"); }, 2, ""},
      {"more letters keep the match", [&] { type("total"); }, 2, ""},
      {"next passes over a hidden sequence", [&] { step(false); }, 7, ""},
      {"next", [&] { step(false); }, 12, ""},
      {"next goes round", [&] { step(false); }, 2, "Went on from the top"},
      {"previous goes round", [&] { step(true); }, 12, "Went on from the end"},
      {"match case", [&] { (void)WinCheckButton(bar(), ID_FINDCASE, 1); type("total 1"); }, 12, "Not found"},
      {"match case, the right case", [&] { type("Total 1"); }, 12, ""},
      {"round from the current line", [&] { step(false); }, 2, "Went on from the top"},
      {"not found", [&] { type("Westward"); }, 2, "Not found"},
  };
  for (const Step &s : steps) {
    s.act();
    // Served after each step so that what the search posted reaches the list and the note before
    // they are checked.
    serve();
    EXPECT_EQ(first_selected(), s.selected) << s.what;
    EXPECT_EQ(cursor(), s.selected) << s.what;
    EXPECT_EQ(note(), s.note) << s.what;
  }
  // Escape with no search running closes the bar and gives the list the focus.
  WinSendDlgItemMsg(bar(), ID_FINDTEXT, WM_CHAR, MPFROMSH2CH(KC_VIRTUALKEY, 1, 0), MPFROM2SHORT(0, VK_ESC));
  serve();
  EXPECT_FALSE(WinIsWindowVisible(bar()));
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), list);
}

// The writer stays open throughout, so the search runs on items that have arrived while the reader
// still waits for more.
TEST_F(ReadingTest, FindWorksWhileTheReportArrives) {
  start({"pelorin", "-NUL"});
  write_report("first\nsecond\n");
  wait_until([&] { return item_count() == 2; }, "two lines");
  find_show();
  type("second");
  EXPECT_EQ(first_selected(), 1);
  write_report("third\n");
  wait_until([&] { return item_count() == 3; }, "three lines");
  type("third");
  EXPECT_EQ(first_selected(), 2);
  // The report is still open: the status line shows every line that arrived.
  wait_until([&] { return status().rfind("Page 1 of 1 \xC2\xB7 Line 3 of 3 \xC2\xB7 reading\xE2\x80\xA6", 0) == 0; },
             "the status line with the third line");
}

TEST_F(ReadingTest, StatusLineAndGoingToPagesAndLines) {
  start({"pelorin", "+raw1"});
  read_whole(kReport);
  EXPECT_EQ(status(), "Page 1 of 3 \xC2\xB7 Line 1 of 13 \xC2\xB7 Prints to queue raw1 \xC2\xB7 Code page 437");
  goto_page_step(1);
  EXPECT_EQ(first_selected(), 5);
  // A page step also scrolls the page's first line to the top of the list.
  EXPECT_EQ(LONGFROMMR(WinSendMsg(list, LM_QUERYTOPINDEX, nullptr, nullptr)), 5);
  goto_page_step(1);
  EXPECT_EQ(first_selected(), 10);
  EXPECT_EQ(status().rfind("Page 3 of 3 \xC2\xB7 Line 11 of 13 ", 0), 0u) << status();
  goto_page_step(-1);
  EXPECT_EQ(first_selected(), 5);
  goto_item(12);
  EXPECT_EQ(status().rfind("Page 3 of 3 \xC2\xB7 Line 13 of 13 ", 0), 0u) << status();

  // Accepted forms: a bare number is a line; a "p" or "Page" prefix means a page and "l" or "line"
  // a line, blanks allowed around. Zero, a sign, trailing letters, a prefix without a number and a
  // ten-digit number are refused; number and page are only checked when parsing succeeds.
  struct ParseCase {
    const char *text;
    bool ok, page;
    LONG number;
  } cases[] = {{"151", true, false, 151},   {" p 12 ", true, true, 12}, {"Page 3", true, true, 3},
               {"l 7", true, false, 7},     {"line7", true, false, 7},  {"p", false, false, 0},
               {"0", false, false, 0},      {"12x", false, false, 0},   {"-3", false, false, 0},
               {"9999999999", false, false, 0}};
  for (const ParseCase &c : cases) {
    GotoTarget t;
    EXPECT_EQ(goto_parse(c.text, t), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(t.page, c.page) << c.text;
      EXPECT_EQ(t.number, c.number) << c.text;
    }
  }
}

TEST(StatusText, SaysWhereAndWhither) {
  StatusFacts f;
  // Counts of a thousand and more are grouped with commas, as 7200 shows as "7,200".
  f.line = 151, f.lines = 7200, f.page = 3, f.pages = 120, f.reading = true, f.destination = "out.prn";
  EXPECT_EQ(status_text(f),
            "Page 3 of 120 \xC2\xB7 Line 151 of 7,200 \xC2\xB7 reading\xE2\x80\xA6 \xC2\xB7 Prints to file out.prn "
            "\xC2\xB7 Code page 437");
  // With every fact reset, no lines means "The report is empty", and code page 1208 is named
  // "UTF-8".
  f = {};
  f.destination = "lpt1:", f.codepage = 1208;
  EXPECT_EQ(status_text(f), "The report is empty \xC2\xB7 Prints to the default printer (lpt1:) \xC2\xB7 UTF-8");
  EXPECT_EQ(status_grouped(1234567), "1,234,567");
  EXPECT_EQ(status_grouped(999), "999");
}

TEST_F(ReadingTest, CopyGivesTheSelectedLinesAsTheyShow) {
  start({"pelorin", "-NUL"});
  // The report has printer sequences around bytes of code page 437, a line ending in a form feed,
  // and a 2000-character line.
  read_whole("\x1B(s3B\xC9\xCD\xBB Total\x1B(s0B 10\nnext\fpage\n" + std::string(2000, 'x') + "\n");
  // Ctrl+A selects every item, so the copy covers the whole report.
  WinSendMsg(list, WM_CHAR, MPFROMSH2CH(KC_CHAR | KC_CTRL, 1, 0), MPFROM2SHORT('a', 0));
  // The copy drops the printer sequences, gives the code page 437 bytes in their UTF-8 forms, puts
  // the form feed on a line of its own between "next" and "page", and keeps the long line whole.
  std::string want = "\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97 Total 10\nnext\n\f\npage\n" + std::string(2000, 'x') + "\n";
  EXPECT_EQ(copy_text(list), want);
  copy_selection();
  ASSERT_TRUE(WinOpenClipbrd(habMainTask));
  EXPECT_EQ(std::string(static_cast<const char *>(WinQueryClipbrdData(habMainTask, CF_TEXT))), want);
  WinCloseClipbrd(habMainTask);
}

struct CodePageCase {
  const char *what;
  const char *env;  // PELORIN_ENCODING, or null
  std::string report;
  ULONG codepage;
};

class CodePageTest : public ReadingTest, public ::testing::WithParamInterface<CodePageCase> {};

TEST_P(CodePageTest, GuessedOrChosen) {
  const CodePageCase &c = GetParam();
  // The variable is set before start and removed right after reading, so no later test sees it.
  if (c.env) setenv("PELORIN_ENCODING", c.env, 1);
  else unsetenv("PELORIN_ENCODING");
  start({"pelorin", "-NUL"});
  read_whole(c.report);
  unsetenv("PELORIN_ENCODING");
  EXPECT_EQ(LONGFROMMR(WinSendMsg(list, LM_QUERYCODEPAGE, nullptr, nullptr)), static_cast<LONG>(c.codepage));
}

// UTF-8 (1208) is guessed only when the non-ASCII bytes read as UTF-8; one byte that does not
// gives 437, and bytes after the first 64 KiB are not looked at. A chosen name overrides the
// guess; "auto" and unknown names such as "ebcdic" guess as with no choice.
INSTANTIATE_TEST_SUITE_P(
    Reports, CodePageTest,
    ::testing::Values(CodePageCase{"plain ASCII", nullptr, "abc\n", 437},
                      CodePageCase{"UTF-8 text", nullptr, "caf\xC3\xA9 \xE2\x95\x90\n", 1208},
                      CodePageCase{"box characters of 437", nullptr, "\xC9\xCD\xBB\n", 437},
                      CodePageCase{"UTF-8 until a byte that is not", nullptr, "caf\xC3\xA9\n\xC9\xCD\n", 437},
                      CodePageCase{"UTF-8 beyond the first 64 KiB is not looked at", nullptr,
                                   std::string(70000, 'a') + "\n\xC3\xA9\n", 437},
                      CodePageCase{"chosen: latin-1", "latin-1", "caf\xC3\xA9\n", 819},
                      CodePageCase{"chosen: cp437", "CP437", "caf\xC3\xA9\n", 437},
                      CodePageCase{"auto", "auto", "caf\xC3\xA9\n", 1208},
                      CodePageCase{"unknown names are automatic", "ebcdic", "caf\xC3\xA9\n", 1208}),
    [](const auto &info) {
      // Test names may hold only letters, digits and underscores, so every other character becomes
      // '_': "plain ASCII" gives "plain_ASCII".
      std::string name;
      for (char ch : std::string(info.param.what)) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return name;
    });

TEST_F(ReadingTest, ZoomAndEscapeSequencesAreKeptInTheProfile) {
  start({"pelorin", "-NUL"});
  read_whole("x\n");
  look_zoom(1);
  look_zoom(1);
  look_toggle_escapes();
  char font[32] = {};
  WinQueryPresParam(list, PP_FONTNAMESIZE, 0, nullptr, sizeof font, font, QPF_NOINHERIT);
  EXPECT_STREQ(font, "10.Courier");
  EXPECT_EQ(LONGFROMMR(WinSendMsg(list, LM_QUERYMARKERS, nullptr, nullptr)), LMK_SHOWN);
  // Shutting down writes the profile into the scratch directory named by PELOINI; started is
  // cleared so TearDown does not shut down a second time.
  ShutDownApplication();
  started = false;
  std::ifstream ini(scratch.file("Pelorin.ini"));
  std::stringstream all;
  all << ini.rdbuf();
  EXPECT_NE(all.str().find("FontSize=10"), std::string::npos) << all.str();
  EXPECT_NE(all.str().find("ShowEscapes=1"), std::string::npos) << all.str();
  EXPECT_NE(all.str().find("Xsize="), std::string::npos) << "the window's place is kept as before";
  // look_zoomed moves the size by one point per step and stays put at the limits: 48 going up and
  // 6 going down.
  EXPECT_EQ(look_zoomed(8, -1), 7);
  EXPECT_EQ(look_zoomed(13, 1), 14);
  EXPECT_EQ(look_zoomed(48, 1), 48);
  EXPECT_EQ(look_zoomed(6, -1), 6);
}

}  // namespace
