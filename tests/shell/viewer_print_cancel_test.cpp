// A long print cancelled, in the viewer on the headless core: the status line follows
// the job's pages, Escape (or Cancel printing) stops it, even while a write waits on a
// stalled scheduler, which then never makes a job of it; a file keeps what it had or
// is not made; the commands come back, and a later print is still the whole report,
// byte for byte.
#include <fcntl.h>
#include <signal.h>

#include <filesystem>
#include <mutex>
#include <regex>
#include <thread>

#include "print/private_cups.h"
#include "viewer_fixture.h"

namespace {

using private_cups::kOtherQueue;

// About 17 MB: more than a scheduler's socket takes in while it is stopped.
constexpr int kLines = 240000;
constexpr int kLinesPerPage = 50;
const char kPages[] = "4,800";  // kLines / kLinesPerPage, as the status line groups it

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

  void command(USHORT id) { WinSendMsg(frame, WM_COMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_MENU, FALSE)); }
  void press_escape(HWND to) {
    WinSendMsg(to, WM_CHAR, MPFROMSH2CH(KC_VIRTUALKEY, 1, 0), MPFROM2SHORT(0, VK_ESC));
  }

  // Waits for the job to end, and expects the note that it was cancelled and every
  // command back.
  void expect_cancelled() {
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

  // Prints the whole report again: nothing of the cancelled job is left over, and
  // every printer sequence is restored.
  void print_whole() {
    pm::clear_recordings();
    command(ID_ACTIONPRINT);
    wait_until([this] { return out_hwnd.load() == 0; }, "the whole print");
    const auto boxes = pm::recorded_message_boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].id, ULONG(ID_MSG_PRINTED));
  }
};

// The scheduler stopped once the job's data reach it, so that the job is part-way and
// soon waits in a write: the status line shows its page, Escape in the find bar still
// only closes the bar, Escape in the list stops the job once that write gives up, and
// the scheduler, running again, makes no job of what it had.
TEST_F(PrintCancelTest, EscapeStopsAJobWaitingOnAStalledSchedulerWhichKeepsNothing) {
  // The scheduler must not keep the report's pipe open: the report would never end.
  ASSERT_EQ(fcntl(writer, F_SETFD, FD_CLOEXEC), 0);
  ScratchDir dir;
  private_cups::OwnScheduler scheduler(dir.path());
  ASSERT_TRUE(scheduler.started());
  start_with_report(std::string("+") + kOtherQueue + "@" + scheduler.socket());
  write_file(scheduler.output_file(kOtherQueue), "before");
  command(ID_ACTIONFIND);
  const HWND bar = WinWindowFromID(frame, ID_FINDBAR);
  ASSERT_TRUE(WinIsWindowVisible(bar));
  EXPECT_FALSE(enabled(ID_ACTIONCANCELPRINT));
  pm::clear_recordings();

  WinPostMsg(frame, WM_COMMAND, MPFROMSHORT(ID_ACTIONPRINT), MPFROM2SHORT(CMDSRC_MENU, FALSE));
  wait_until([&] { return scheduler.receiving(); }, "the job's data reaching the scheduler");
  scheduler.signal(SIGSTOP);
  wait_until([this] { return status().rfind("Printing page ", 0) == 0; }, "the job's progress");
  const std::regex progress(std::string("Printing page [0-9,]+ of ") + kPages +
                            "\xE2\x80\xA6 \\(Esc cancels\\) \xC2\xB7 Page 1 of " + kPages + " .*");
  EXPECT_TRUE(std::regex_match(status(), progress)) << status();
  EXPECT_TRUE(enabled(ID_ACTIONCANCELPRINT));
  EXPECT_FALSE(enabled(ID_ACTIONPRINT));

  press_escape(WinWindowFromID(bar, ID_FINDTEXT));
  wait_until([&] { return !WinIsWindowVisible(bar); }, "the find bar to close");
  EXPECT_TRUE(enabled(ID_ACTIONCANCELPRINT)) << "Escape in the find bar stopped the job";
  press_escape(list);
  expect_cancelled();

  scheduler.signal(SIGCONT);
  {
    Watchdog dog(std::chrono::seconds(30), "the continued scheduler");
    while (scheduler.receiving()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(scheduler.jobs().empty());
  EXPECT_EQ(read_file(scheduler.output_file(kOtherQueue)), "before");
}

// Cancel printing given as the job starts, to a file: a file that was there keeps its
// bytes, one that was not is not made.
class PrintCancelToFile : public PrintCancelTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PrintCancelToFile, CancelPrintingLeavesTheFileAsItWas) {
  const bool existed = GetParam();
  const std::string file = scratch.file("out.prn");
  if (existed) write_file(file, "before");
  start_with_report("-" + file);
  pm::clear_recordings();
  {
    // The job waits for the window system until both commands are handled, so it
    // stops at its first line, with its file open.
    std::lock_guard<std::recursive_mutex> hold(pm::window_lock());
    command(ID_ACTIONPRINT);
    EXPECT_TRUE(enabled(ID_ACTIONCANCELPRINT));
    command(ID_ACTIONCANCELPRINT);
  }
  expect_cancelled();
  if (existed) EXPECT_EQ(read_file(file), "before");
  else EXPECT_FALSE(std::filesystem::exists(file));

  print_whole();
  const std::string got = read_file(file);
  EXPECT_TRUE(got == printed(report())) << got.size() << " bytes";
}

INSTANTIATE_TEST_SUITE_P(ExistingOrNew, PrintCancelToFile, ::testing::Bool());

}  // namespace
