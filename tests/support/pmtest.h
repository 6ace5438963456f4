// Shared set-up for tests on the headless window-system core: an anchor block and a
// message queue for the test thread, a recording window class, and helpers to run a
// message loop on a worker thread.
#ifndef PELORIN_TESTS_PMTEST_H
#define PELORIN_TESTS_PMTEST_H

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

#include "msgseq.h"
#include "pm/pmwin.h"
#include "watchdog.h"

// The log that the recording class writes to, and whether the message being handled
// came through the posted queue (set by pump()).
inline MessageLog &recording_log() {
  static MessageLog log;
  return log;
}
inline thread_local bool t_dispatching_posted = false;

// Messages the recording window answers, so tests can check results.
#define TM_ANSWER (WM_USER + 1) /* replies mp1 + 1 */

inline MRESULT EXPENTRY recording_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  recording_log().add({hwnd, msg, mp1, mp2, !t_dispatching_posted});
  if (msg == TM_ANSWER) return MRFROMLONG(LONGFROMMP(mp1) + 1);
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// Takes and dispatches posted messages until the queue is empty (and sent messages are
// served on the way). Returns false when WM_QUIT was taken.
inline bool pump(HAB hab) {
  QMSG q;
  while (WinPeekMsg(hab, &q, 0, 0, 0, PM_REMOVE)) {
    if (q.msg == WM_QUIT) return false;
    t_dispatching_posted = true;
    WinDispatchMsg(hab, &q);
    t_dispatching_posted = false;
  }
  return true;
}

// A test thread with an anchor block and a queue.
class PmTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hab = WinInitialize(0);
    ASSERT_NE(hab, 0u);
    hmq = WinCreateMsgQueue(hab, 0);
    ASSERT_NE(hmq, 0u);
    ASSERT_TRUE(WinRegisterClass(hab, "Recording", recording_proc, 0, 8));
    recording_log().take();
  }
  void TearDown() override {
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
  }
  HWND make_window(HWND parent = HWND_DESKTOP, ULONG id = 1, HWND owner = 0) {
    return WinCreateWindow(parent, "Recording", "", 0, 0, 0, 100, 100, owner, HWND_TOP, id, nullptr, nullptr);
  }
  HAB hab = 0;
  HMQ hmq = 0;
};

// A worker thread with its own anchor block, queue and a recording window; it runs a
// message loop until WM_QUIT. Its window handle is ready when the constructor returns.
class WorkerThread {
 public:
  explicit WorkerThread(LONG queue_size = 0, std::function<void(HAB, HMQ)> setup = {}) {
    thread_ = std::thread([this, queue_size, setup] {
      HAB hab = WinInitialize(0);
      HMQ hmq = WinCreateMsgQueue(hab, queue_size);
      if (setup) setup(hab, hmq);
      hwnd_ = WinCreateWindow(HWND_OBJECT, "Recording", "", 0, 0, 0, 0, 0, 0, HWND_TOP, 7, nullptr, nullptr);
      hmq_ = hmq;
      ready_.store(true);
      ready_.notify_all();
      QMSG q;
      while (WinGetMsg(hab, &q, 0, 0, 0)) {
        t_dispatching_posted = true;
        WinDispatchMsg(hab, &q);
        t_dispatching_posted = false;
      }
      WinDestroyWindow(hwnd_);
      WinDestroyMsgQueue(hmq);
      WinTerminate(hab);
    });
    ready_.wait(false);
    recording_log().take();  // the window's creation is not what tests look at
  }
  ~WorkerThread() {
    if (thread_.joinable()) {
      WinPostQueueMsg(hmq_, WM_QUIT, nullptr, nullptr);
      thread_.join();
    }
  }
  HWND hwnd() const { return hwnd_; }
  HMQ hmq() const { return hmq_; }

 private:
  std::atomic<bool> ready_{false};
  HWND hwnd_ = 0;
  HMQ hmq_ = 0;
  std::thread thread_;
};

#endif
