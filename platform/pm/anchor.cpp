// Anchor blocks, message queues and their tables, the per-thread last error, the
// display driver in use, and system shutdown: SIGTERM, or SIGHUP when the terminal or
// session goes away, posts WM_QUIT to every queue that has not cancelled shutdown,
// and the display closes any open message box, so the program ends as if its user
// closed it, in whatever state it was.
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "pm/internal/core.h"
#include "pm/internal/driver.h"

namespace pm {
namespace {

thread_local ERRORID t_last_error = 0;
thread_local Anchor *t_anchor = nullptr;

// A thread that ends without WinTerminate (the programs' worker threads just return)
// still gives its anchor block and queue back.
struct ThreadEnd {
  ~ThreadEnd() {
    if (t_anchor) WinTerminate(t_anchor->hab);
  }
};
thread_local ThreadEnd t_thread_end;

std::mutex g_table_lock;  // guards the two tables and g_gui_queue
HandleTable<Anchor> g_anchors;
HandleTable<Queue> g_queues;
Queue *g_gui_queue = nullptr;
std::vector<std::unique_ptr<Queue>> g_retired_queues;

std::unique_ptr<Driver> &driver_slot() {
  static std::unique_ptr<Driver> d = std::make_unique<Driver>();
  return d;
}

// The signals: the handler only writes a byte into a pipe; a thread of ours reads it
// and asks the queues to quit, since a signal handler may not take locks.
int g_shutdown_pipe[2] = {-1, -1};
constexpr int kShutdownSignals[] = {SIGTERM, SIGHUP};

// Set by a system shutdown until the window system ends in this process (its last
// queue is destroyed).
std::atomic<bool> g_shutdown_requested{false};

void on_terminate_signal(int) {
  int saved = errno;
  char c = 1;
  (void)!write(g_shutdown_pipe[1], &c, 1);
  errno = saved;
}

void shutdown_watcher() {
  char c;
  for (;;) {
    ssize_t n = read(g_shutdown_pipe[0], &c, 1);
    if (n == 1) request_shutdown();
    else if (n < 0 && errno == EINTR) continue;
    else return;
  }
}

void install_shutdown_handler() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (pipe2(g_shutdown_pipe, O_CLOEXEC) != 0) return;
    // The watcher must not take the signals itself, or its read would be interrupted
    // before the handler's byte arrives; it blocks them for its own thread.
    sigset_t block, old;
    sigemptyset(&block);
    for (int sig : kShutdownSignals) sigaddset(&block, sig);
    pthread_sigmask(SIG_BLOCK, &block, &old);
    std::thread(shutdown_watcher).detach();
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    struct sigaction sa {};
    sa.sa_handler = on_terminate_signal;
    sa.sa_flags = SA_RESTART;
    sigemptyset(&sa.sa_mask);
    for (int sig : kShutdownSignals) {
      // A program started with SIGHUP ignored (nohup) is meant to outlive its terminal.
      struct sigaction was {};
      if (sig == SIGHUP && sigaction(sig, nullptr, &was) == 0 && was.sa_handler == SIG_IGN) continue;
      sigaction(sig, &sa, nullptr);
    }
  });
}

}  // namespace

void set_last_error(ERRORID err) { t_last_error = err; }
ERRORID peek_last_error() { return t_last_error; }

Anchor *current_anchor() { return t_anchor; }
Queue *current_queue() { return t_anchor ? t_anchor->queue : nullptr; }

TID current_tid() {
  thread_local TID tid = static_cast<TID>(syscall(SYS_gettid));
  return tid;
}

Queue *queue_from_handle(HMQ hmq) {
  std::lock_guard<std::mutex> g(g_table_lock);
  return g_queues.get(hmq);
}

Queue *gui_queue() {
  std::lock_guard<std::mutex> g(g_table_lock);
  return g_gui_queue;
}

bool shutdown_requested() { return g_shutdown_requested.load(std::memory_order_seq_cst); }

void request_shutdown() {
  // Set before the queues are woken: whoever wakes must see it.
  g_shutdown_requested.store(true, std::memory_order_seq_cst);
  std::vector<Queue *> to_wake;
  {
    std::lock_guard<std::mutex> g(g_table_lock);
    g_queues.for_each([&](Queue *q) {
      std::lock_guard<std::mutex> ql(q->lock);
      if (!q->cancel_shutdown && !q->destroyed) {
        q->shutdown_quit = true;
        to_wake.push_back(q);
      }
    });
    for (Queue *q : to_wake) wake_queue(q);
  }
}

Driver &driver() { return *driver_slot(); }
bool have_display_driver() { return driver_slot()->has_display(); }
void install_driver(std::unique_ptr<Driver> d) { driver_slot() = std::move(d); }

}  // namespace pm

using namespace pm;

extern "C" {

ERRORID WinGetLastError(HAB hab) {
  (void)hab;
  ERRORID err = t_last_error;
  t_last_error = 0;
  return err;
}

HAB WinInitialize(ULONG flOptions) {
  (void)flOptions;
  if (t_anchor) return t_anchor->hab;
  install_shutdown_handler();
  auto *a = new Anchor;
  a->tid = current_tid();
  {
    std::lock_guard<std::mutex> g(g_table_lock);
    a->hab = g_anchors.add(a);
  }
  if (!a->hab) {
    delete a;
    set_last_error(PMERR_NO_SPACE);
    return 0;
  }
  t_anchor = a;
  (void)&t_thread_end;  // constructed now, so that its destructor runs at thread exit
  return a->hab;
}

BOOL WinTerminate(HAB hab) {
  if (!t_anchor || t_anchor->hab != hab) {
    set_last_error(PMERR_INVALID_HAB);
    return FALSE;
  }
  if (t_anchor->queue) WinDestroyMsgQueue(t_anchor->queue->hmq);
  {
    std::lock_guard<std::mutex> g(g_table_lock);
    g_anchors.remove(hab);
  }
  delete t_anchor;
  t_anchor = nullptr;
  return TRUE;
}

HMQ WinCreateMsgQueue(HAB hab, LONG cmsg) {
  if (!t_anchor || t_anchor->hab != hab) {
    set_last_error(PMERR_INVALID_HAB);
    return 0;
  }
  if (t_anchor->queue) {
    set_last_error(PMERR_MSG_QUEUE_ALREADY_EXISTS);
    return 0;
  }
  auto *q = new Queue;
  q->hab = hab;
  q->tid = t_anchor->tid;
  q->capacity = cmsg > 0 ? static_cast<size_t>(cmsg) : PM_DEFAULT_QUEUE_SIZE;
  bool becomes_gui = false;
  {
    std::lock_guard<std::mutex> g(g_table_lock);
    q->hmq = g_queues.add(q);
    if (q->hmq && !g_gui_queue && driver().has_display()) {
      g_gui_queue = q;
      q->gui = true;
      becomes_gui = true;
    }
  }
  if (!q->hmq) {
    delete q;
    set_last_error(PMERR_NO_SPACE);
    return 0;
  }
  t_anchor->queue = q;
  if (becomes_gui && !driver().attach()) {
    WinDestroyMsgQueue(q->hmq);
    set_last_error(PMERR_NO_DISPLAY);
    return 0;
  }
  register_builtin_classes();
  return q->hmq;
}

BOOL WinDestroyMsgQueue(HMQ hmq) {
  Queue *q = current_queue();
  if (!q || q->hmq != hmq) {
    set_last_error(PMERR_INVALID_HMQ);
    return FALSE;
  }
  // The thread's windows cannot live without their queue: they go first.
  for (HWND w : windows_of_queue(q)) WinDestroyWindow(w);
  // Senders still waiting on this queue get their reply now, with result 0.
  std::deque<SentMessage *> orphans;
  {
    std::lock_guard<std::mutex> ql(q->lock);
    q->destroyed = true;
    orphans.swap(q->sent);
    q->pending_sent.store(0, std::memory_order_relaxed);
  }
  for (SentMessage *sm : orphans) {
    Queue *sender = sm->sender;
    sm->result = nullptr;
    sm->state.store(SendState::kOrphaned, std::memory_order_release);
    wake_queue(sender);
  }
  bool was_gui = q->gui;
  {
    std::lock_guard<std::mutex> g(g_table_lock);
    g_queues.remove(hmq);
    if (g_gui_queue == q) g_gui_queue = nullptr;
    bool last = true;
    g_queues.for_each([&](Queue *) { last = false; });
    if (last) g_shutdown_requested.store(false, std::memory_order_seq_cst);
  }
  if (was_gui) driver().detach();
  t_anchor->queue = nullptr;
  // The queue object itself stays: a sender on another thread may still hold its
  // address for a moment after looking up a window. It is small and marked destroyed.
  std::lock_guard<std::mutex> g(g_table_lock);
  g_retired_queues.emplace_back(q);
  return TRUE;
}

BOOL WinCancelShutdown(HMQ hmq, BOOL fCancelAlways) {
  Queue *q = current_queue();
  if (!q || q->hmq != hmq) {
    set_last_error(PMERR_INVALID_HMQ);
    return FALSE;
  }
  std::lock_guard<std::mutex> ql(q->lock);
  q->cancel_shutdown = fCancelAlways != FALSE;
  if (q->cancel_shutdown) q->shutdown_quit = false;
  return TRUE;
}

HMQ WinQueryQueueHandle(HAB hab) {
  (void)hab;
  Queue *q = current_queue();
  return q ? q->hmq : 0;
}

}  // extern "C"
