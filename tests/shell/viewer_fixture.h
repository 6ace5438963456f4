// The viewer run in this process on the headless core, for tests: start-up with a
// command line, a pipe as standard input that the test writes the report into, a
// stand-in for the message loop, and shutdown once the reader and print threads
// have ended.
#ifndef PELORIN_TESTS_SHELL_VIEWER_FIXTURE_H
#define PELORIN_TESTS_SHELL_VIEWER_FIXTURE_H

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "pm/internal/core.h"
#include "pmtest.h"
#include "scratch_dir.h"
#include "viewer/Pelorin.h"
#include "viewer/ViewFill.h"

class ViewerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("PELOINI", scratch.path().c_str(), 1);
    setenv("HELP", scratch.path().c_str(), 1);  // no help library can be found
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    ASSERT_EQ(dup2(fds[0], STDIN_FILENO), STDIN_FILENO);
    close(fds[0]);
    clearerr(stdin);  // an earlier test's report ended it
    writer = fds[1];
    pm::clear_recordings();
  }
  void TearDown() override {
    end_report();
    if (!started) return;
    // The reader and print threads finish before the window goes, so that none of
    // them reads the next test's standard input.
    wait_until([] { return in_hwnd.load() == 0 && out_hwnd.load() == 0; }, "reader and print threads");
    ShutDownApplication();
  }

  void start(std::vector<std::string> args) {
    args_ = std::move(args);
    argv_.clear();
    for (std::string &a : args_) argv_.push_back(a.data());
    argv_.push_back(nullptr);
    ASSERT_TRUE(StartApplication(&PelorinApplication, static_cast<int>(args_.size()), argv_.data()));
    started = true;
    frame = hwndFrameMainWindow;
    client = hwndMainWindow;
    list = WinWindowFromID(client, ID_REPORTLIST);
    menu = WinWindowFromID(frame, FID_MENU);
  }
  void write_report(const std::string &text) {
    ASSERT_EQ(write(writer, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }
  void end_report() {
    if (writer >= 0) close(writer);
    writer = -1;
  }

  // Serves the main queue until cond() holds; notes a WM_QUIT taken on the way.
  template <typename Cond>
  void wait_until(Cond cond, const char *what) {
    Watchdog dog(std::chrono::seconds(60), what);
    while (!cond()) {
      serve();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  // Dispatches what waits in the main queue; false when WM_QUIT was among it.
  bool serve() {
    bool running = true;
    QMSG q;
    while (WinPeekMsg(habMainTask, &q, 0, 0, 0, PM_REMOVE)) {
      if (q.msg == WM_QUIT) running = false;
      else WinDispatchMsg(habMainTask, &q);
    }
    return running;
  }

  bool enabled(USHORT id) {
    return WinSendMsg(menu, MM_QUERYITEMATTR, MPFROM2SHORT(id, TRUE), MPFROMSHORT(MIA_DISABLED)) == nullptr;
  }
  LONG item_count() { return LONGFROMMR(WinSendMsg(list, LM_QUERYITEMCOUNT, nullptr, nullptr)); }

  ScratchDir scratch;
  int writer = -1;
  bool started = false;
  HWND frame = 0, client = 0, list = 0, menu = 0;

 private:
  std::vector<std::string> args_;
  std::vector<char *> argv_;
};

#endif
