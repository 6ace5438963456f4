// The launcher against a stand-in viewer ("pelorin" from fake_viewer.c, first on
// PATH): what the viewer receives, the end of the report, a viewer that is missing or
// gone, and what the caller keeps: its standard input, handles, children and signals.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "client/View.h"
#include "dos/doscalls.h"
#include "open_handles.h"
#include "watchdog.h"

namespace {

// What the stand-in viewer recorded.
struct ViewerRecord {
  std::string sigblk;  // its line "SigBlk:\t<hex mask>\n" of /proc/self/status
  std::vector<std::string> argv;
  std::string input;
};

std::optional<ViewerRecord> wait_for_record(const std::string &path) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!std::filesystem::exists(path)) {
    if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ViewerRecord record;
  size_t pos = bytes.find('\n') + 1;
  record.sigblk = bytes.substr(0, pos);
  for (;;) {
    size_t end = bytes.find('\0', pos);
    std::string arg = bytes.substr(pos, end - pos);
    pos = end + 1;
    if (arg.empty()) break;
    record.argv.push_back(arg);
  }
  record.input = bytes.substr(pos);
  return record;
}

// A report that holds what a viewer must get unchanged: escape sequences, form feeds,
// carriage returns, bytes above 0x7F, and far more than the pipe holds at once.
std::string sample_report() {
  std::string report = "\x1b(s3BWeekly sales\x1b(s0B\r\nNorth\t125400\n\fSouth \xC6\xCD\xB5 98250\n";
  for (int i = 0; i < 5000; ++i) report += "line " + std::to_string(i) + " of the body, padded to be long enough\n";
  return report + "last line without a line feed";
}

class LauncherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/pelorin-client-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    setenv("PATH", FAKE_VIEWER_DIR, 1);
    record_viewer_to(record_path(0));
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string record_path(int n) const { return dir_ + "/record" + std::to_string(n); }
  static void record_viewer_to(const std::string &path) { setenv("PELORIN_FAKE_RECORD", path.c_str(), 1); }

  std::string dir_;
  Watchdog watchdog_{std::chrono::seconds(90), "launcher test"};
};

TEST_F(LauncherTest, ViewerGetsItsArgumentsAndEveryByteOfTheReport) {
  // Blocked in the calling thread only: the viewer must not inherit that.
  sigset_t blocked, old;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGTERM);
  sigaddset(&blocked, SIGUSR1);
  // The mask is restored straight after the call, so the viewer could inherit it only from what
  // was in effect during lprint_view_open; the all-zero SigBlk line below shows it did not.
  pthread_sigmask(SIG_BLOCK, &blocked, &old);
  size_t handles_before = open_handle_count();
  FILE *report = lprint_view_open("+LASER", "Weekly  sales +q @q -draft /etc/x");
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  ASSERT_NE(report, nullptr);
  // The read end and anything else opened for the viewer must be closed in the caller.
  EXPECT_EQ(open_handle_count(), handles_before + 1) << "only the write end stays with the caller";

  std::string expected = sample_report();
  size_t half = expected.size() / 2;
  // Half goes through fwrite and the rest through fputs, so the two calls' output must join up
  // with no byte lost at the seam.
  ASSERT_EQ(std::fwrite(expected.data(), 1, half, report), half);
  ASSERT_GE(std::fputs(expected.c_str() + half, report), 0);
  ASSERT_EQ(std::fclose(report), 0);
  EXPECT_EQ(open_handle_count(), handles_before);

  // Reaching the record also proves the viewer saw end of input once fclose had run.
  std::optional<ViewerRecord> record = wait_for_record(record_path(0));
  ASSERT_TRUE(record) << "the viewer never saw the end of its input";
  // Title words, whatever their first character, come after a lone "--".
  EXPECT_EQ(record->argv, (std::vector<std::string>{"Pelorin.Exe", "+LASER", "--", "Weekly", "sales", "+q", "@q",
                                                    "-draft", "/etc/x"}));
  EXPECT_TRUE(record->input == expected) << "report bytes differ: " << record->input.size() << " of "
                                         << expected.size() << " bytes arrived";
  EXPECT_EQ(record->sigblk, "SigBlk:\t0000000000000000\n");
}

TEST_F(LauncherTest, EachViewerSeesTheEndOfItsOwnReport) {
  // The second viewer starts while the first report is open: had it inherited the
  // first write end, the first viewer would never see its end of input.
  FILE *first = lprint_view_open("LPT1", "First");
  // The variable is read by each viewer when it starts, so changing it between the two opens sends
  // the second record to a different file.
  record_viewer_to(record_path(1));
  FILE *second = lprint_view_open("LPT2", "Second");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  std::fputs("one\n", first);
  std::fputs("two\n", second);
  ASSERT_EQ(std::fclose(first), 0);

  std::optional<ViewerRecord> one = wait_for_record(record_path(0));
  ASSERT_TRUE(one);
  EXPECT_EQ(one->input, "one\n");
  // The first record is already there, so the second viewer would have had time to finish had its
  // input ended.
  EXPECT_FALSE(std::filesystem::exists(record_path(1))) << "the second report is still open";
  ASSERT_EQ(std::fclose(second), 0);
  std::optional<ViewerRecord> two = wait_for_record(record_path(1));
  ASSERT_TRUE(two);
  // "LPT2" reaches the viewer as "-LPT2", while "+LASER" above was passed unchanged.
  EXPECT_EQ(two->argv, (std::vector<std::string>{"Pelorin.Exe", "-LPT2", "--", "Second"}));
  EXPECT_EQ(two->input, "two\n");
}

TEST_F(LauncherTest, CallersStandardInputIsKept) {
  enum class Stdin { kFile, kClosed };
  int original = dup(0);  // -1 when the test runs without standard input
  std::string input_path = dir_ + "/input";
  std::ofstream(input_path) << "the caller's own input\n";

  int n = 0;
  for (Stdin kind : {Stdin::kFile, Stdin::kClosed}) {
    SCOPED_TRACE(kind == Stdin::kFile ? "standard input is a file" : "standard input is closed");
    struct stat before {};
    if (kind == Stdin::kFile) {
      int fd = open(input_path.c_str(), O_RDONLY);
      ASSERT_GE(fd, 0);
      if (fd != 0) {
        ASSERT_EQ(dup2(fd, 0), 0);
        close(fd);
      }
      char head[4];
      // The file holds 23 bytes; reading 4 moves the offset, so the 19 read after the launch show
      // that the same open file, at the same offset, is still standard input.
      ASSERT_EQ(read(0, head, sizeof head), 4);
      ASSERT_EQ(fstat(0, &before), 0);
    } else {
      close(0);
    }
    std::string record = record_path(++n);
    record_viewer_to(record);

    FILE *report = lprint_view_open("LPT1", "Kept");
    ASSERT_NE(report, nullptr);
    if (kind == Stdin::kFile) {
      struct stat after {};
      ASSERT_EQ(fstat(0, &after), 0);
      EXPECT_EQ(after.st_dev, before.st_dev);
      EXPECT_EQ(after.st_ino, before.st_ino);
      // 0 means FD_CLOEXEC is not set.
      EXPECT_EQ(fcntl(0, F_GETFD), 0) << "standard input stays inheritable";
      char rest[32] = {0};
      EXPECT_EQ(read(0, rest, sizeof rest - 1), 19);
      EXPECT_STREQ(rest, "caller's own input\n");
    } else {
      // -1 means descriptor 0 is closed, so nothing the launcher opened was left in its place.
      EXPECT_EQ(fcntl(0, F_GETFD), -1) << "standard input is closed again";
    }
    std::fputs("report\n", report);
    ASSERT_EQ(std::fclose(report), 0);
    std::optional<ViewerRecord> got = wait_for_record(record);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->input, "report\n");
  }
  if (original >= 0) {
    dup2(original, 0);
    close(original);
  }
}

TEST_F(LauncherTest, LeavesNoChildAndDoesNotReapTheCallersChildren) {
  pid_t own = fork();
  if (own == 0) _exit(7);
  ASSERT_GT(own, 0);
  siginfo_t info{};
  // WNOWAIT leaves the child a zombie; had the launcher reaped with a wildcard wait, the waitpid
  // below would fail.
  ASSERT_EQ(waitid(P_PID, own, &info, WEXITED | WNOWAIT), 0);  // a zombie now, still to be reaped

  FILE *report = lprint_view_open(nullptr, nullptr);
  ASSERT_NE(report, nullptr);
  int status = 0;
  ASSERT_EQ(waitpid(own, &status, 0), own) << "the caller's own child was reaped by the launcher";
  EXPECT_EQ(WEXITSTATUS(status), 7);
  // The viewer runs (it waits for the end of its input), yet is no child of the caller.
  EXPECT_EQ(waitpid(-1, &status, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);

  ASSERT_EQ(std::fclose(report), 0);
  std::optional<ViewerRecord> got = wait_for_record(record_path(0));
  ASSERT_TRUE(got);
  EXPECT_EQ(got->argv, std::vector<std::string>{"Pelorin.Exe"});
}

// The handler only bumps this counter, which must stay 0 through every case.
volatile sig_atomic_t sigpipe_handled = 0;
void count_sigpipe(int) { sigpipe_handled = sigpipe_handled + 1; }

TEST_F(LauncherTest, WritesFailWithEpipeWhenTheViewerIsMissingOrGone) {
  enum class Viewer { kMissing, kEndsAtOnce };
  struct Disposition {
    const char *name;
    void (*handler)(int);
  };
  // Whichever disposition is in force, the write must fail with EPIPE and the disposition, mask
  // and pending set must come out as they went in.
  const Disposition dispositions[] = {{"SIGPIPE default", SIG_DFL}, {"SIGPIPE ignored", SIG_IGN},
                                      {"SIGPIPE handled", count_sigpipe}};
  const std::string empty_dir = dir_ + "/empty";
  std::filesystem::create_directory(empty_dir);

  for (Viewer viewer : {Viewer::kMissing, Viewer::kEndsAtOnce}) {
    if (viewer == Viewer::kMissing) {
      // With no viewer on PATH, lprint_view_open must still return a stream, whose writes then
      // fail.
      setenv("PATH", empty_dir.c_str(), 1);
    } else {
      setenv("PATH", FAKE_VIEWER_DIR, 1);
      unsetenv("PELORIN_FAKE_RECORD");
    }
    for (const Disposition &d : dispositions) {
      SCOPED_TRACE(std::string(viewer == Viewer::kMissing ? "viewer missing, " : "viewer ends at once, ") + d.name);
      struct sigaction action {};
      action.sa_handler = d.handler;
      ASSERT_EQ(sigaction(SIGPIPE, &action, nullptr), 0);
      sigpipe_handled = 0;
      sigset_t mask_before;
      pthread_sigmask(SIG_SETMASK, nullptr, &mask_before);

      FILE *report = lprint_view_open("LPT1", "Gone");
      ASSERT_NE(report, nullptr);
      // The pipe takes a few kilobytes before a write can notice the reader is gone.
      int err = 0;
      // Each line is flushed, so the failure shows on a write rather than staying in stdio's
      // buffer; 100000 lines of about 37 bytes are far more than any pipe holds.
      for (int i = 0; i < 100000 && !err; ++i)
        if (std::fputs("a line of a report that nobody reads\n", report) < 0 || std::fflush(report) != 0) err = errno;
      EXPECT_EQ(err, EPIPE);
      std::fclose(report);

      struct sigaction after {};
      sigaction(SIGPIPE, nullptr, &after);
      EXPECT_EQ(after.sa_handler, d.handler) << "the disposition was changed";
      EXPECT_EQ(sigpipe_handled, 0);
      sigset_t mask_after, pending;
      pthread_sigmask(SIG_SETMASK, nullptr, &mask_after);
      EXPECT_EQ(sigismember(&mask_after, SIGPIPE), sigismember(&mask_before, SIGPIPE));
      sigpending(&pending);
      EXPECT_EQ(sigismember(&pending, SIGPIPE), 0);
    }
  }
  // The loop leaves the handler of its last case, so SIGPIPE goes back to its default for later
  // tests.
  signal(SIGPIPE, SIG_DFL);
}

TEST_F(LauncherTest, ProgramStartReportsAMissingProgram) {
  // PATH names the empty temporary directory, where no program of that name exists.
  setenv("PATH", dir_.c_str(), 1);
  char load_err[128] = {0};
  RESULTCODES ret{};
  // Each argument ends in a NUL, and the literal's own terminator adds the second NUL that ends
  // the block.
  static const char block[] = "Pelorin.Exe\0-LPT1\0";
  EXPECT_EQ(DosExecPgm(load_err, sizeof load_err, EXEC_ASYNC, block, nullptr, &ret, "Pelorin.Exe"),
            static_cast<APIRET>(ERROR_FILE_NOT_FOUND));
  EXPECT_STREQ(load_err, "Pelorin.Exe");
}

}  // namespace
