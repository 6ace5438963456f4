// A long print cancelled part-way, in the viewer on the headless core: the status line
// follows the job's pages, Escape (or Cancel printing) stops it, the private
// scheduler never makes a job of it, a file keeps what it had or is not made, the
// commands come back, and a later print is still the whole report, byte for byte.
#include <filesystem>
#include <regex>
#include <thread>

#include "print/private_cups.h"
#include "viewer_fixture.h"

namespace {

using private_cups::kOtherQueue;

constexpr int kLines = 80000;
constexpr int kLinesPerPage = 50;
const char kPages[] = "1,600";  // kLines / kLinesPerPage, as the status line groups it

// Each page opens with a form feed and a printer sequence of its own (a font number),
// so that a later print shows whether the cancelled one left the escape store as it
// found it.
std::string report() {
  std::string text;
  for (int i = 0; i < kLines; ++i) {
    if (i % kLinesPerPage == 0)
      text += (i == 0 ? "" : "\f") + std::string("\x1b(s") + std::to_string(i / kLinesPerPage) + "T";
    text += "line " + std::to_string(i) + std::string(60, '-') + "\n";
  }
  return text;
}

// What a whole print of report() delivers: a line with a form feed is an empty line,
// the page break, then its text.
std::string printed(const std::string &report) {
  std::string bytes;
  for (char c : report) {
    if (c == '\f') bytes += "\r\n\f";
    else if (c == '\n') bytes += "\r\n";
    else bytes += c;
  }
  return bytes;
}

class PrintCancelTest : public ViewerTest {
 protected:
  void SetUp() override {
    private_cups::use();
    ViewerTest::SetUp();
  }

  std::string status() {
    char text[512] = {};
    WinQueryWindowText(WinWindowFromID(frame, ID_STATUSLINE), sizeof text, text);
    return text;
  }

  // Starts the viewer on the destination argument and reads the report, far larger
  // than a pipe holds, from a writer of its own.
  void start_with_report(const std::string &destination) {
    start({"pelorin", destination, "Cancel", "test"});
    const std::string text = report();
    std::thread feeder([&] {
      for (size_t done = 0; done < text.size();) {
        const ssize_t n = write(writer, text.data() + done, text.size() - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
      }
    });
    // Served meanwhile: the reader inserts each item through the main thread.
    wait_until([this] { return item_count() >= kLines; }, "the report's lines");
    feeder.join();
    end_report();
    wait_until([this] { return enabled(ID_ACTIONPRINT); }, "the end of the report");
  }

  // Handles the main queue one message at a time until cond() holds. The job reads the
  // list through the main thread, a batch of items per message, so it can get no
  // further than a batch or two between two looks.
  template <typename Cond>
  void step_until(Cond cond, const char *what) {
    Watchdog dog(std::chrono::seconds(60), what);
    while (!cond()) {
      QMSG q;
      if (!WinPeekMsg(habMainTask, &q, 0, 0, 0, PM_REMOVE)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      else if (q.msg != WM_QUIT) WinDispatchMsg(habMainTask, &q);
    }
  }

  void press_escape(HWND to) {
    WinSendMsg(to, WM_CHAR, MPFROMSH2CH(KC_VIRTUALKEY, 1, 0), MPFROM2SHORT(0, VK_ESC));
  }

  // Prints, and once the status line shows the job's first page stops it with `cancel`;
  // returns when the job has ended. Expects the cancelled note and every command back.
  template <typename Cancel>
  void print_and_cancel(Cancel cancel) {
    EXPECT_FALSE(enabled(ID_ACTIONCANCELPRINT));
    pm::clear_recordings();
    WinPostMsg(frame, WM_COMMAND, MPFROMSHORT(ID_ACTIONPRINT), MPFROM2SHORT(CMDSRC_MENU, FALSE));
    step_until([this] { return status().rfind("Printing page ", 0) == 0; }, "the job's first page");
    // Most likely page 1 still; a slow machine may let the job go on a page or two.
    const std::regex progress(std::string("Printing page [1-9][0-9]? of ") + kPages +
                              "\xE2\x80\xA6 \\(Esc cancels\\) \xC2\xB7 Page 1 of " + kPages + " .*");
    EXPECT_TRUE(std::regex_match(status(), progress)) << status();
    EXPECT_TRUE(enabled(ID_ACTIONCANCELPRINT));
    EXPECT_FALSE(enabled(ID_ACTIONPRINT));
    cancel();
    wait_until([this] { return out_hwnd.load() == 0; }, "the cancelled job");
    serve();
    const auto boxes = pm::recorded_message_boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].id, ULONG(ID_MSG_PRINTCANCELLED));
    EXPECT_EQ(boxes[0].text, "Printing was cancelled.");
    EXPECT_EQ(boxes[0].style, ULONG(MB_OK | MB_INFORMATION | MB_MOVEABLE));
    EXPECT_EQ(pm::recorded_alarms(), std::vector<ULONG>{WA_NOTE});
    for (USHORT id : {ID_ACTIONPRINT, ID_ACTIONPRINTTO, ID_ACTIONPDF, ID_ACTIONEXIT}) EXPECT_TRUE(enabled(id)) << id;
    EXPECT_FALSE(enabled(ID_ACTIONCANCELPRINT));
    EXPECT_EQ(status().rfind("Page 1 of ", 0), 0u) << status();
  }

  // Prints the whole report again, to see that nothing of the cancelled job is left
  // over and that every printer sequence is restored.
  void print_whole() {
    pm::clear_recordings();
    WinPostMsg(frame, WM_COMMAND, MPFROMSHORT(ID_ACTIONPRINT), MPFROM2SHORT(CMDSRC_MENU, FALSE));
    wait_until([this] { return !enabled(ID_ACTIONPRINT); }, "the print command");
    wait_until([this] { return out_hwnd.load() == 0; }, "the whole print");
    const auto boxes = pm::recorded_message_boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].id, ULONG(ID_MSG_PRINTED));
  }
};

// Escape while the find bar has the focus still closes the bar; in the list it stops
// the job. The scheduler had the start of the job's data and makes no job of it.
TEST_F(PrintCancelTest, EscapeCancelsAQueueJobAndTheSchedulerKeepsNothing) {
  start_with_report(std::string("+") + kOtherQueue);
  write_file(private_cups::output_file(kOtherQueue), "before");
  const size_t jobs_before = private_cups::all_jobs().size();
  WinSendMsg(client, WM_COMMAND, MPFROMSHORT(ID_ACTIONFIND), MPFROM2SHORT(CMDSRC_MENU, FALSE));
  const HWND bar = WinWindowFromID(frame, ID_FINDBAR);
  ASSERT_TRUE(WinIsWindowVisible(bar));

  print_and_cancel([&] {
    press_escape(WinWindowFromID(bar, ID_FINDTEXT));
    step_until([&] { return !WinIsWindowVisible(bar); }, "the find bar to close");
    EXPECT_TRUE(enabled(ID_ACTIONCANCELPRINT)) << "Escape in the find bar stopped the job";
    press_escape(list);
  });
  EXPECT_EQ(private_cups::all_jobs().size(), jobs_before);
  EXPECT_EQ(read_file(private_cups::output_file(kOtherQueue)), "before");

  print_whole();
  const std::string got = private_cups::printed_bytes(kOtherQueue);
  EXPECT_TRUE(got == printed(report())) << got.size() << " bytes";
}

// Cancel printing from the menu: a file that was there keeps its bytes, one that was
// not is not made.
class PrintCancelToFile : public PrintCancelTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PrintCancelToFile, CancelPrintingLeavesTheFileAsItWas) {
  const bool existed = GetParam();
  const std::string file = scratch.file("out.prn");
  if (existed) write_file(file, "before");
  start_with_report("-" + file);
  print_and_cancel([&] {
    WinPostMsg(frame, WM_COMMAND, MPFROMSHORT(ID_ACTIONCANCELPRINT), MPFROM2SHORT(CMDSRC_MENU, FALSE));
  });
  if (existed) EXPECT_EQ(read_file(file), "before");
  else EXPECT_FALSE(std::filesystem::exists(file));
  print_whole();
  const std::string got = read_file(file);
  EXPECT_TRUE(got == printed(report())) << got.size() << " bytes";
}

INSTANTIATE_TEST_SUITE_P(ExistingOrNew, PrintCancelToFile, ::testing::Bool());

}  // namespace
