// See print_job_window.h.
#include "print/print_job_window.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "gpf/gpf.h"
#include "pm/internal/core.h"
#include "viewer/Pelorin.h"
#include "viewer/ViewFill.h"

using namespace std::chrono_literals;

// The last field is the one alarm that expect_shown requires to be recorded; the id, text and
// style must match the single message box.
const ShownMessage kPrintedMessage = {ID_MSG_PRINTED, "Printing is complete.", WA_NOTE, 0x4030};
// expect_failure checks this box and also its detail text.
const ShownMessage kPrintFailedMessage = {
    ID_MSG_PRINTFAILED,
    "Printing failed. Verify that the print destination (device, file or queue) was correctly specified.", WA_ERROR,
    0x4040};

// Equal strings pass. Otherwise it reports both sizes and up to 40 bytes of each from the first
// differing byte: got "abc", want "abd" gives byte 2, "c" against "d". If one string is a prefix
// of the other, that side's excerpt is empty.
testing::AssertionResult same_bytes(const std::string &got, const std::string &want) {
  if (got == want) return testing::AssertionSuccess();
  const auto diff = std::mismatch(got.begin(), got.end(), want.begin(), want.end());
  const size_t at = diff.first - got.begin();
  return testing::AssertionFailure() << got.size() << " bytes where " << want.size() << " were expected; first "
                                     << "difference at byte " << at << ": got "
                                     << testing::PrintToString(got.substr(at, 40)) << ", expected "
                                     << testing::PrintToString(want.substr(at, 40));
}

namespace {

// SetUp copies this into the switch title, and expect_shown requires each box's caption to equal
// it.
constexpr char kCaption[] = "Report Preview";

}  // namespace

// PmTest::SetUp must run first because the lines below use hab. The list and menu are asserted
// because every job sends messages to them.
void PrintJob::SetUp() {
  PmTest::SetUp();
  // The viewer's shell values, which the message boxes read.
  GpfRegisterApplication(&PelorinApplication);
  habMainTask = hab;
  std::strcpy(Swctl.szSwtitle, kCaption);
  w = make_intake_window("Recording");
  ASSERT_NE(w.list, 0u);
  ASSERT_NE(w.menu, 0u);
}

void PrintJob::TearDown() {
  WinDestroyWindow(w.frame);
  habMainTask = 0;
  PmTest::TearDown();
}

// The list is cleared first so that repeated calls in one test do not append to the previous
// report. Standard input is replaced only while the reader thread runs, and messages are served
// until it ends.
void PrintJob::read_report(const std::string &report, SourceKind kind) {
  WinSendMsg(w.list, LM_DELETEALL, nullptr, nullptr);
  Watchdog dog(60s, "report reader");
  StdinFrom in(open_source(kind, report));
  start_reader(w.client);
  serve_until_reader_ends(hab);
}

LONG PrintJob::item_count() { return LONGFROMMR(WinSendMsg(w.list, LM_QUERYITEMCOUNT, nullptr, nullptr)); }

// The size check leaves room for the terminating NUL before strcpy. The too-long flag is reset so
// that an earlier failure does not carry over. Queue tests expect this exact title, including its
// trailing space.
void PrintJob::print(int use_queue, const std::string &dest) {
  qflag = use_queue;
  ASSERT_LT(dest.size(), sizeof outdev);
  std::strcpy(outdev, dest.c_str());
  outdev_too_long = false;
  std::strcpy(title, "Print job test ");
  run_job();
}

// The program name becomes argv[0], and Argc excludes the null terminator. Argv points into the
// local words, so it is cleared before the job runs.
void PrintJob::print_as_commanded(const std::vector<std::string> &args) {
  std::vector<std::string> words = args;
  words.insert(words.begin(), "pelorin");
  std::vector<char *> argv;
  for (std::string &w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  Argc = static_cast<LONG>(words.size());
  Argv = argv.data();
  GPFPARMS parms = {};
  parms.hwnd = w.client;
  view_title(&parms);
  Argc = 0;
  Argv = nullptr;
  run_job();
}

void PrintJob::print_to(int use_queue, const std::string &dest, const PrintChoice &choice) {
  std::strcpy(title, "Print job test ");
  run_job([&](PGPFPARMS parms) { view_print_to(parms, use_queue, dest, choice); });
}

// Both items are grayed and checked first, so the final checks prove that the job re-enabled them.
// Recordings are cleared so that only this job's boxes count. The job has ended once out_hwnd
// returns to 0.
void PrintJob::run_job(const std::function<void(PGPFPARMS)> &start) {
  GpfMenuGray(w.client, ID_ACTIONPRINT, TRUE);
  GpfMenuGray(w.client, ID_ACTIONEXIT, TRUE);
  ASSERT_FALSE(enabled(ID_ACTIONPRINT));
  ASSERT_FALSE(enabled(ID_ACTIONEXIT));
  pm::clear_recordings();

  Watchdog dog(60s, std::string("print job to ") + outdev);
  GPFPARMS parms = {};
  parms.hwnd = w.client;
  testing::internal::CaptureStderr();
  start(&parms);
  serve_until(hab, [] { return out_hwnd.load() == 0; });
  job_stderr_ = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(enabled(ID_ACTIONPRINT));
  EXPECT_TRUE(enabled(ID_ACTIONEXIT));
}

void PrintJob::expect_shown(const ShownMessage &message) {
  EXPECT_EQ(pm::recorded_alarms(), std::vector<ULONG>{message.alarm});
  const auto boxes = pm::recorded_message_boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].id, message.id);
  EXPECT_EQ(boxes[0].text, message.text);
  EXPECT_EQ(boxes[0].caption, kCaption);
  EXPECT_EQ(boxes[0].style, message.style);
  if (message.id == ID_MSG_PRINTED) {
    EXPECT_EQ(boxes[0].detail, "");
  }
}

// Detail is read only when exactly one box exists, because a failed ASSERT in expect_shown returns
// only from that helper.
void PrintJob::expect_failure(const std::string &detail) {
  expect_shown(kPrintFailedMessage);
  const auto boxes = pm::recorded_message_boxes();
  if (boxes.size() == 1) {
    EXPECT_EQ(boxes[0].detail, detail);
  }
  EXPECT_NE(job_stderr_.find("pelorin: Printing failed: " + detail + "\n"), std::string::npos) << job_stderr_;
}

void PrintJob::expect_nothing_shown() {
  EXPECT_TRUE(pm::recorded_alarms().empty());
  EXPECT_TRUE(pm::recorded_message_boxes().empty());
}
