// The report reader end to end on the headless core: a real pipe or regular file as
// standard input, read by the reader thread into the list box of a frame with the
// main window's menu, as the viewer has them.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "intake/intake_sources.h"
#include "intake/list_items.h"
#include "intake_window.h"
#include "pmtest.h"

namespace {

using namespace std::chrono_literals;
using namespace std::string_literals;

// A separator: the double rule with end caps, `width` bytes wide.
Item separator(int width) { return {"\xC6"s + std::string(width - 2, '\xCD') + "\xB5", ITEM_SEPARATOR}; }

class Reader : public PmTest {
 protected:
  void SetUp() override {
    PmTest::SetUp();
    w = make_intake_window("Recording");
    ASSERT_NE(w.list, 0u);
    ASSERT_NE(w.menu, 0u);
  }
  void TearDown() override {
    WinDestroyWindow(w.frame);
    PmTest::TearDown();
  }

  // Reads `bytes` from a source of the given kind as the report.
  Items read_report(SourceKind kind, const std::string &bytes) {
    WinSendMsg(w.list, LM_DELETEALL, nullptr, nullptr);
    Watchdog dog(30s, "report reader");
    StdinFrom in(open_source(kind, bytes));
    start_reader(w.client);
    serve_until_reader_ends(hab);
    return items();
  }
  Items items() {
    Items all;
    const LONG n = LONGFROMMR(WinSendMsg(w.list, LM_QUERYITEMCOUNT, nullptr, nullptr));
    for (LONG i = 0; i < n; ++i) {
      const LONG len = LONGFROMMR(WinSendMsg(w.list, LM_QUERYITEMTEXTLENGTH, MPFROMLONG(i), nullptr));
      std::string text(len + 1, '\0');
      WinSendMsg(w.list, LM_QUERYITEMTEXT, MPFROM2LONG(i, len + 1), text.data());
      text.resize(len);
      all.push_back({text, static_cast<int>(LONGFROMMR(WinSendMsg(w.list, LM_QUERYITEMHANDLE, MPFROMLONG(i), nullptr)))});
    }
    return all;
  }
  bool enabled(USHORT id) { return menu_item_enabled(w.menu, id); }
  void gray(USHORT id) { GpfMenuGray(w.client, id, TRUE); }

  IntakeWindow w;
};

struct ReportCase {
  const char *name;
  std::string bytes;
  Items from_stream;  // standard input a pipe
  Items from_file;    // standard input a regular file
};

std::vector<ReportCase> report_cases() {
  const std::string w72(72, 'w');
  const std::string l5000 = std::string(1535, 'a') + std::string(1535, 'b') + std::string(1535, 'c') + std::string(395, 'd');
  const Items long_line = {continued(l5000.substr(0, 1535)), continued(l5000.substr(1535, 1535)),
                           continued(l5000.substr(3070, 1535)), text(l5000.substr(4605)), text("x"), separator(1535),
                           text("y")};
  const Items form_feeds = {text("abc"), separator(50), text("def"), text(""), separator(50),
                            text(""),    text("a"),     separator(50), text("b\fc")};
  const Items widths = {text(w72), text("x"), separator(72), text("y"), text(std::string(44, 'z')), separator(90),
                        text(std::string(45, 'z')), text(""), separator(90), text("")};
  const Items escape_width = {text("\xFF" + std::string(50, 'a')), separator(52), text("")};
  return {
      {"empty stream", "", {}, {}},
      {"a page break first", "\fHeading\n", {text(""), separator(50), text("Heading")},
       {text(""), separator(50), text("Heading")}},
      {"line ends", "abc\r\nd\re\r\n\r\nlast", {text("abc"), text("d\re"), text(""), text("last")},
       {text("abc"), text("d\re"), text(""), text("last")}},
      {"form feeds", "abc\fdef\n\f\na\fb\fc\n", form_feeds, form_feeds},
      {"separator widths", w72 + "\nx\fy\n" + std::string(44, 'z') + "\f" + std::string(45, 'z') + "\n\f\n", widths,
       widths},
      {"an escape sequence counts one byte", "\x1B(s3B" + std::string(50, 'a') + "\f\n", escape_width, escape_width},
      {"NUL ends the text", "ab\0cd\nef\n"s, {text("ab"), text("ef")}, {text("ab"), text("ef")}},
      {"0x1A inside", "abc\nde\x1A" "fg\nhi", {text("abc"), text("de")},
       {text("abc"), text("de\x1A" "fg"), text("hi")}},
      {"0x1A last", "ab\ncd\x1A", {text("ab"), text("cd")}, {text("ab"), text("cd")}},
      {"a table rule is text", "\xC6\xCD\xCD\xB5\n", {text("\xC6\xCD\xCD\xB5")}, {text("\xC6\xCD\xCD\xB5")}},
      {"5,000-byte line", l5000 + "\nx\fy\n", long_line, long_line},
  };
}

TEST_F(Reader, FillsTheListFromPipesAndFiles) {
  for (const ReportCase &c : report_cases()) {
    for (SourceKind kind : {SourceKind::Pipe, SourceKind::File}) {
      const bool pipe = kind == SourceKind::Pipe;
      SCOPED_TRACE(std::string(c.name) + (pipe ? " from a pipe" : " from a file"));
      gray(ID_ACTIONPRINT);
      gray(ID_ACTIONEXIT);  // to see that the reader enables it
      EXPECT_EQ(read_report(kind, c.bytes), pipe ? c.from_stream : c.from_file);
      EXPECT_TRUE(enabled(ID_ACTIONPRINT));
      EXPECT_TRUE(enabled(ID_ACTIONEXIT));
    }
  }
}

// The list and the escape store together give back the report: what the print job
// makes of the items read back is each line less its line end and the bytes that
// end escape sequences, with a page break for each form feed.
TEST_F(Reader, ItemsPrintBackAsTheReportHadThem) {
  const std::string long_line = std::string(1530, 'x') + "\x1B(s3B" + std::string(2000, 'y') + "\x1B(s0B" + "z";
  const std::string report = "\x1B" "E\x1B&l1OTitle \xFF marked\r\n"
                             "\xC6\xCD\xCD\xB5 rule\n"
                             "a\x1B&a10C\fb\n" +
                             long_line + "\n\x1B*p100x200Y\x1Bzap end\n";
  const std::vector<std::string> expected = {"\x1B" "E\x1B&l1OTitle \xFF marked", "\xC6\xCD\xCD\xB5 rule", "a\x1B&a10C",
                                             "<page>",  "b", long_line, "\x1B*p100x200Y\x1Bzapend"};
  const Items items = read_report(SourceKind::Pipe, report);
  PrintWork work;
  std::vector<std::string> printed;
  for (const Item &item : items) {
    switch (assemble_print_line(work, item.text, item.kind)) {
      case PRINT_WAIT: break;
      case PRINT_LINE: printed.push_back(work.line); break;
      case PRINT_PAGE: printed.push_back("<page>"); break;
    }
  }
  EXPECT_EQ(printed, expected);
}

TEST_F(Reader, PrintStaysDisabledUntilTheEndOfInput) {
  Watchdog dog(30s, "slow report");
  int fds[2];
  ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
  StdinFrom in(fds[0]);
  ASSERT_FALSE(enabled(ID_ACTIONPRINT));
  start_reader(w.client);
  write_all(fds[1], "first\nsecond\n");
  serve_until(hab, [&] { return items().size() == 2; });
  EXPECT_FALSE(enabled(ID_ACTIONPRINT)) << "the report is not complete yet";
  EXPECT_TRUE(enabled(ID_ACTIONEXIT)) << "Exit stays available while the report is read";
  write_all(fds[1], "third");
  close(fds[1]);
  serve_until_reader_ends(hab);
  EXPECT_TRUE(enabled(ID_ACTIONPRINT));
  EXPECT_EQ(items(), (Items{text("first"), text("second"), text("third")}));
}

}  // namespace
