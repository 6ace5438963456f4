// Message queues across threads: sends and their replies, nested sends, posts and the
// bounded queue, retrieval order, WM_QUIT and system shutdown, asynchronous kit
// procedures.
#include <signal.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "gpf/gpf.h"
#include "pmtest.h"

using namespace std::chrono_literals;

namespace {

class Messages : public PmTest {};

TEST_F(Messages, SendToAnotherThreadRunsThereAndReturnsItsResult) {
  Watchdog wd(20s);
  WorkerThread worker;
  MRESULT r = WinSendMsg(worker.hwnd(), TM_ANSWER, MPFROMLONG(41), nullptr);
  EXPECT_EQ(LONGFROMMR(r), 42);
  expect_sequence(recording_log().take(), {{TM_ANSWER, true, true, MPFROMLONG(41), nullptr, worker.hwnd()}},
                  "the send, on the worker's window");
}

// A window procedure that, while handling a message sent from another thread, sends
// back to a window of that thread: the waiting sender must serve it.
HWND g_back_to;
MRESULT EXPENTRY sends_back_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == TM_ANSWER) {
    MRESULT inner = WinSendMsg(g_back_to, TM_ANSWER, mp1, nullptr);
    return MRFROMLONG(LONGFROMMR(inner) * 10);
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

TEST_F(Messages, NestedSendsBetweenTwoThreadsDoNotDeadlock) {
  Watchdog wd(20s);
  ASSERT_TRUE(WinRegisterClass(hab, "SendsBack", sends_back_proc, 0, 0));
  HWND mine = make_window();
  g_back_to = mine;
  WorkerThread worker(0, [](HAB h, HMQ q) { GpfInitThread(h, q); });
  // The worker makes a window of the answering class (through the kit's hook).
  std::atomic<HWND> theirs{0};
  ASSERT_TRUE(GpfExecAsyncProc(
      [](PVOID p) {
        auto *out = static_cast<std::atomic<HWND> *>(p);
        *out = WinCreateWindow(HWND_OBJECT, "SendsBack", "", 0, 0, 0, 0, 0, 0, HWND_TOP, 9, nullptr, nullptr);
        out->notify_all();
      },
      &theirs, worker.hmq()));
  theirs.wait(0);
  MRESULT r = WinSendMsg(theirs, TM_ANSWER, MPFROMLONG(4), nullptr);
  EXPECT_EQ(LONGFROMMR(r), 50);  // (4 + 1) * 10: the inner send was served while waiting
  expect_sequence(recording_log().take(), {{.msg = TM_ANSWER, .sent = true, .hwnd = mine}},
                  "the inner send, served while the outer one waited");
  WinDestroyWindow(mine);
}

TEST_F(Messages, PostsArriveInOrderAndAFullQueueRefusesMore) {
  Watchdog wd(20s);
  HWND w = make_window();
  recording_log().take();
  // This thread's queue has the default size; fill it from another thread.
  std::thread poster([&] {
    for (LONG i = 0; i < PM_DEFAULT_QUEUE_SIZE; ++i) EXPECT_TRUE(WinPostMsg(w, TM_ANSWER, MPFROMLONG(i), nullptr));
    EXPECT_FALSE(WinPostMsg(w, TM_ANSWER, MPFROMLONG(-1), nullptr));
    EXPECT_EQ(WinGetLastError(0), ERRORID(PMERR_QUEUE_FULL));
  });
  poster.join();
  EXPECT_TRUE(pump(hab));
  std::vector<Expect> in_order;
  for (LONG i = 0; i < PM_DEFAULT_QUEUE_SIZE; ++i) in_order.push_back({TM_ANSWER, false, true, MPFROMLONG(i), nullptr});
  expect_sequence(recording_log().take(), in_order, "a full queue's posts, in order");
  EXPECT_TRUE(WinPostMsg(w, TM_ANSWER, nullptr, nullptr));  // room again once drained
  pump(hab);
  WinDestroyWindow(w);
}

TEST_F(Messages, RetrievalOrderIsSentThenPostedThenQuit) {
  Watchdog wd(20s);
  HWND w = make_window();
  recording_log().take();
  WinPostMsg(w, WM_USER + 10, nullptr, nullptr);
  WinPostMsg(w, WM_QUIT, nullptr, nullptr);
  WinPostMsg(w, WM_USER + 11, nullptr, nullptr);  // after WM_QUIT: not reached by the loop below
  std::thread sender([&] {
    HAB h = WinInitialize(0);
    HMQ q = WinCreateMsgQueue(h, 0);
    WinSendMsg(w, WM_USER + 20, nullptr, nullptr);
    WinDestroyMsgQueue(q);
    WinTerminate(h);
  });
  while (!(WinQueryQueueStatus(HWND_DESKTOP) & QS_SENDMSG)) std::this_thread::yield();
  QMSG q;
  std::vector<ULONG> got;
  // The send is still waiting: this loop serves it before the posted messages.
  std::thread joiner([&] { sender.join(); });
  while (WinGetMsg(hab, &q, 0, 0, 0)) {
    got.push_back(q.msg);
    t_dispatching_posted = true;
    WinDispatchMsg(hab, &q);
    t_dispatching_posted = false;
  }
  joiner.join();
  EXPECT_EQ(q.msg, ULONG(WM_QUIT));
  EXPECT_EQ(got, std::vector<ULONG>({WM_USER + 10}));
  expect_sequence(recording_log().take(), {{WM_USER + 20, true}, {WM_USER + 10, false}}, "the send before the post");
  WinDestroyWindow(w);
}

TEST_F(Messages, SystemShutdownQuitsQueuesThatDidNotCancelIt) {
  Watchdog wd(20s);
  std::atomic<int> quits{0};
  auto run = [&](bool cancel) {
    HAB h = WinInitialize(0);
    HMQ q = WinCreateMsgQueue(h, 0);
    if (cancel) WinCancelShutdown(q, TRUE);
    QMSG m;
    // A cancelling queue would wait for ever: it polls and gives up after a while.
    for (int i = 0; i < 200; ++i) {
      if (WinPeekMsg(h, &m, 0, 0, 0, PM_REMOVE) && m.msg == WM_QUIT) {
        quits.fetch_add(cancel ? 100 : 1);
        break;
      }
      std::this_thread::sleep_for(5ms);
    }
    WinDestroyMsgQueue(q);
    WinTerminate(h);
  };
  std::thread keeps(run, false), cancels(run, true);
  std::this_thread::sleep_for(50ms);
  raise(SIGTERM);
  QMSG m;
  EXPECT_FALSE(WinGetMsg(hab, &m, 0, 0, 0));  // this test's own queue quits too
  EXPECT_EQ(m.msg, ULONG(WM_QUIT));
  keeps.join();
  cancels.join();
  EXPECT_EQ(quits.load(), 1);
}

TEST_F(Messages, SendToAQueueThatEndsUnansweredFails) {
  Watchdog wd(20s);
  std::atomic<HWND> target{0};
  std::atomic<bool> stop{false};
  std::thread owner([&] {
    HAB h = WinInitialize(0);
    HMQ q = WinCreateMsgQueue(h, 0);
    target = WinCreateWindow(HWND_OBJECT, "Recording", "", 0, 0, 0, 0, 0, 0, HWND_TOP, 1, nullptr, nullptr);
    target.notify_all();
    stop.wait(false);  // never reads its queue
    WinDestroyMsgQueue(q);
    WinTerminate(h);
  });
  target.wait(0);
  recording_log().take();
  std::thread stopper([&] {
    std::this_thread::sleep_for(100ms);
    stop = true;
    stop.notify_all();
  });
  EXPECT_EQ(WinSendMsg(target, TM_ANSWER, nullptr, nullptr), nullptr);
  EXPECT_EQ(WinGetLastError(hab), ERRORID(PMERR_QUEUE_DESTROYED));
  stopper.join();
  owner.join();
  // The window never saw the message; it was destroyed with its queue.
  expect_sequence(recording_log().take(), {{WM_DESTROY, true}}, "the unanswered window");
}

TEST_F(Messages, ManyRoundTripsKeepOrderAndResults) {
  Watchdog wd(60s);
  WorkerThread worker;
  for (LONG i = 0; i < 20000; ++i) ASSERT_EQ(LONGFROMMR(WinSendMsg(worker.hwnd(), TM_ANSWER, MPFROMLONG(i), nullptr)), i + 1);
  std::vector<Expect> in_order;
  for (LONG i = 0; i < 20000; ++i) in_order.push_back({TM_ANSWER, true, true, MPFROMLONG(i), nullptr});
  expect_sequence(recording_log().take(), in_order, "round trips, in order");
}

TEST_F(Messages, KitRunsAsynchronousProceduresOnTheTargetThread) {
  Watchdog wd(20s);
  WorkerThread worker(0, [](HAB h, HMQ q) { GpfInitThread(h, q); });
  struct Ctx {
    std::atomic<TID> tid{0};
  } ctx;
  ASSERT_TRUE(GpfExecAsyncProc(
      [](PVOID p) {
        PID pid;
        TID tid;
        HWND probe = WinCreateWindow(HWND_OBJECT, "Recording", "", 0, 0, 0, 0, 0, 0, HWND_TOP, 1, nullptr, nullptr);
        WinQueryWindowProcess(probe, &pid, &tid);
        WinDestroyWindow(probe);
        static_cast<Ctx *>(p)->tid = tid;
        static_cast<Ctx *>(p)->tid.notify_all();
      },
      &ctx, worker.hmq()));
  ctx.tid.wait(0);
  PID pid;
  TID worker_tid;
  WinQueryWindowProcess(worker.hwnd(), &pid, &worker_tid);
  EXPECT_EQ(ctx.tid.load(), worker_tid);
  // With its own queue (or none) the procedure runs at once, on the caller.
  bool ran = false;
  GpfExecAsyncProc([](PVOID p) { *static_cast<bool *>(p) = true; }, &ran, hmq);
  EXPECT_TRUE(ran);
}

}  // namespace
