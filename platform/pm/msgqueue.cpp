// Sending, posting and retrieving messages.
//
// A message sent to a window of the calling thread calls its procedure directly. A
// message sent to a window of another thread is queued on the owner's queue; the
// sender blocks until the owner has processed it, and while it waits it processes
// messages sent to its own thread, so two threads sending to each other never
// deadlock. Both sides spin briefly before they block: a futex wake-up costs tens of
// microseconds on these machines, a spinning hand-off about one.
//
// Retrieval order (WinGetMsg, WinPeekMsg): sent messages first, then posted ones, then
// the WM_QUIT of a system shutdown, then WM_PAINT for windows that need painting.
// Paint is generated on demand, never stored.
#include <chrono>
#include <cstring>

#include "pm/internal/core.h"
#include "pm/internal/driver.h"
#include "pm/internal/listbox.h"

namespace pm {
namespace {

// Spin budgets: a sender (a worker thread) may spin longer than the receiver, which
// is often the display thread and must get back to its event loop.
constexpr auto kSenderSpin = std::chrono::microseconds(60);
constexpr auto kReceiverSpin = std::chrono::microseconds(20);

inline void cpu_relax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#endif
}

// Spins until cond() holds or the budget is spent; true when cond() held.
template <typename Cond>
bool spin_until(Cond cond, std::chrono::microseconds budget) {
  auto deadline = std::chrono::steady_clock::now() + budget;
  for (unsigned i = 0;; ++i) {
    if (cond()) return true;
    cpu_relax();
    if ((i & 63) == 63 && std::chrono::steady_clock::now() >= deadline) return cond();
  }
}

// Blocks until the queue's signal moves on from `seen`.
void block_on_signal(Queue *q, uint32_t seen) {
  q->sleeping.store(true, std::memory_order_seq_cst);
  if (q->signal.load(std::memory_order_seq_cst) == seen) q->signal.wait(seen, std::memory_order_acquire);
  q->sleeping.store(false, std::memory_order_relaxed);
}

bool in_filter(const QMSG &m, HWND hwnd, ULONG first, ULONG last) {
  if (hwnd && m.hwnd != hwnd) return false;
  if (first == 0 && last == 0) return true;
  return m.msg >= first && m.msg <= last;
}

ULONG now_ms() {
  using namespace std::chrono;
  return static_cast<ULONG>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

bool post_to_queue(Queue *q, HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  {
    std::lock_guard<std::mutex> ql(q->lock);
    if (q->destroyed) {
      set_last_error(PMERR_INVALID_HMQ);
      return false;
    }
    if (q->posted.size() >= q->capacity) {
      set_last_error(PMERR_QUEUE_FULL);
      return false;
    }
    QMSG m{};
    m.hwnd = hwnd;
    m.msg = msg;
    m.mp1 = mp1;
    m.mp2 = mp2;
    m.time = now_ms();
    q->posted.push_back(m);
  }
  wake_queue(q);
  return true;
}

// A window of this thread that waits for WM_PAINT, within the filter; 0 if none.
HWND window_needing_paint(Queue *q, HWND filter) {
  std::lock_guard<std::recursive_mutex> g(window_lock());
  HWND found = 0;
  std::vector<HWND> stack{desktop_window()};
  while (!stack.empty() && !found) {
    Window *w = window_from_handle(stack.back());
    stack.pop_back();
    if (!w) continue;
    if (w->queue == q && w->needs_paint && (!filter || filter == w->hwnd)) found = w->hwnd;
    for (HWND c : w->children) stack.push_back(c);
  }
  return found;
}

// Takes the next message for the calling thread's queue, in retrieval order.
bool next_message(Queue *q, PQMSG out, HWND hwnd, ULONG first, ULONG last, bool remove) {
  for (;;) {
    process_sent_messages(q);
    QMSG m{};
    bool have = false, quit = false;
    PFNINPUTHOOK hook;
    {
      std::lock_guard<std::mutex> ql(q->lock);
      hook = q->input_hook;
      for (auto it = q->posted.begin(); it != q->posted.end(); ++it) {
        if (!in_filter(*it, hwnd, first, last)) continue;
        m = *it;
        if (remove) q->posted.erase(it);
        have = true;
        break;
      }
      if (!have && q->shutdown_quit) {
        if (remove) q->shutdown_quit = false;
        quit = true;
      }
    }
    if (have) {
      if (hook && remove && hook(q->hab, &m, PM_REMOVE)) continue;  // swallowed
      *out = m;
      return true;
    }
    if (quit) {
      *out = QMSG{};
      out->msg = WM_QUIT;
      out->time = now_ms();
      return true;
    }
    if (HWND p = window_needing_paint(q, hwnd); p && in_filter(QMSG{p, WM_PAINT, nullptr, nullptr, 0, {}, 0}, hwnd, first, last)) {
      *out = QMSG{};
      out->hwnd = p;
      out->msg = WM_PAINT;
      out->time = now_ms();
      return true;
    }
    return false;
  }
}

// Waits until something may have arrived for the calling thread.
void wait_for_messages(Queue *q, uint32_t seen) {
  if (spin_until([&] { return q->signal.load(std::memory_order_acquire) != seen; }, kReceiverSpin)) return;
  if (q->gui) {
    q->sleeping.store(true, std::memory_order_seq_cst);
    if (q->signal.load(std::memory_order_seq_cst) == seen) driver().wait(-1);
    q->sleeping.store(false, std::memory_order_relaxed);
    return;
  }
  block_on_signal(q, seen);
}

MRESULT send_to_other_thread(Queue *target, HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2,
                             MRESULT (*callback)(void *), void *context) {
  Queue *me = current_queue();
  if (!me) {
    set_last_error(PMERR_NO_MSG_QUEUE);
    return nullptr;
  }
  SentMessage sm;
  sm.hwnd = hwnd;
  sm.msg = msg;
  sm.mp1 = mp1;
  sm.mp2 = mp2;
  sm.callback = callback;
  sm.context = context;
  sm.sender = me;
  {
    std::lock_guard<std::mutex> ql(target->lock);
    if (target->destroyed) {
      set_last_error(PMERR_QUEUE_DESTROYED);
      return nullptr;
    }
    target->sent.push_back(&sm);
    target->pending_sent.fetch_add(1, std::memory_order_release);
  }
  wake_queue(target);

  auto settled = [&] { return sm.state.load(std::memory_order_acquire) != SendState::kWaiting; };
  for (;;) {
    if (settled()) break;
    if (me->pending_sent.load(std::memory_order_acquire)) {
      process_sent_messages(me);
      continue;
    }
    uint32_t seen = me->signal.load(std::memory_order_acquire);
    if (settled() || me->pending_sent.load(std::memory_order_acquire)) continue;
    if (!spin_until([&] { return me->signal.load(std::memory_order_acquire) != seen; }, kSenderSpin))
      block_on_signal(me, seen);
  }
  if (sm.state.load(std::memory_order_acquire) == SendState::kOrphaned) {
    set_last_error(PMERR_QUEUE_DESTROYED);
    return nullptr;
  }
  return sm.result;
}

}  // namespace

void wake_queue(Queue *q) {
  q->signal.fetch_add(1, std::memory_order_seq_cst);
  if (q->sleeping.load(std::memory_order_seq_cst)) q->signal.notify_all();
  if (q->gui) driver().wake();
}

int process_sent_messages(Queue *q) {
  int n = 0;
  while (q->pending_sent.load(std::memory_order_acquire)) {
    SentMessage *sm;
    {
      std::lock_guard<std::mutex> ql(q->lock);
      if (q->sent.empty()) break;
      sm = q->sent.front();
      q->sent.pop_front();
      q->pending_sent.fetch_sub(1, std::memory_order_release);
    }
    ++q->send_depth;
    MRESULT r = nullptr;
    if (sm->callback)
      r = sm->callback(sm->context);
    else if (local_window_proc(sm->hwnd))
      r = call_window_proc(sm->hwnd, sm->msg, sm->mp1, sm->mp2);
    --q->send_depth;
    Queue *sender = sm->sender;  // sm may vanish as soon as its state is settled
    sm->result = r;
    sm->state.store(SendState::kAnswered, std::memory_order_release);
    wake_queue(sender);
    ++n;
  }
  return n;
}

MRESULT call_on_queue(Queue *q, MRESULT (*fn)(void *), void *ctx) {
  if (q == current_queue()) return fn(ctx);
  return send_to_other_thread(q, 0, 0, nullptr, nullptr, fn, ctx);
}

}  // namespace pm

using namespace pm;

extern "C" {

MRESULT WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  Queue *target;
  {
    std::lock_guard<std::recursive_mutex> g(window_lock());
    Window *w = window_from_handle(hwnd);
    if (!w || !w->queue) {
      set_last_error(PMERR_INVALID_HWND);
      return nullptr;
    }
    if (w->tid != current_tid()) {
      // The built-in list box serves its storage messages on the caller's thread
      // under its own lock: the reader thread's one insert per line needs no hand-off.
      if (std::shared_ptr<ListStorage> store = listbox_storage_for_caller_thread(w, msg))
        return listbox_serve_storage(*store, hwnd, msg, mp1, mp2);
      target = w->queue;
    } else {
      target = nullptr;
    }
  }
  if (!target) return call_window_proc(hwnd, msg, mp1, mp2);
  return send_to_other_thread(target, hwnd, msg, mp1, mp2, nullptr, nullptr);
}

MRESULT WinSendDlgItemMsg(HWND hwndDlg, ULONG idItem, ULONG msg, MPARAM mp1, MPARAM mp2) {
  HWND item = WinWindowFromID(hwndDlg, idItem);
  if (!item) {
    set_last_error(PMERR_INVALID_HWND);
    return nullptr;
  }
  return WinSendMsg(item, msg, mp1, mp2);
}

BOOL WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  Queue *q;
  if (hwnd == 0) {
    q = current_queue();
    if (!q) {
      set_last_error(PMERR_NO_MSG_QUEUE);
      return FALSE;
    }
  } else {
    std::lock_guard<std::recursive_mutex> g(window_lock());
    Window *w = window_from_handle(hwnd);
    if (!w || !w->queue) {
      set_last_error(PMERR_INVALID_HWND);
      return FALSE;
    }
    q = w->queue;
  }
  return post_to_queue(q, hwnd, msg, mp1, mp2) ? TRUE : FALSE;
}

BOOL WinPostQueueMsg(HMQ hmq, ULONG msg, MPARAM mp1, MPARAM mp2) {
  Queue *q = queue_from_handle(hmq);
  if (!q) {
    set_last_error(PMERR_INVALID_HMQ);
    return FALSE;
  }
  return post_to_queue(q, 0, msg, mp1, mp2) ? TRUE : FALSE;
}

BOOL WinGetMsg(HAB hab, PQMSG pqmsg, HWND hwndFilter, ULONG msgFilterFirst, ULONG msgFilterLast) {
  Queue *q = current_queue();
  if (!q || q->hab != hab || !pqmsg) {
    set_last_error(q ? PMERR_INVALID_HAB : PMERR_NO_MSG_QUEUE);
    if (pqmsg) *pqmsg = QMSG{};
    return FALSE;
  }
  for (;;) {
    uint32_t seen = q->signal.load(std::memory_order_acquire);
    if (next_message(q, pqmsg, hwndFilter, msgFilterFirst, msgFilterLast, true))
      return pqmsg->msg == WM_QUIT ? FALSE : TRUE;
    wait_for_messages(q, seen);
  }
}

BOOL WinPeekMsg(HAB hab, PQMSG pqmsg, HWND hwndFilter, ULONG msgFilterFirst, ULONG msgFilterLast, ULONG fl) {
  Queue *q = current_queue();
  if (!q || q->hab != hab || !pqmsg) {
    set_last_error(q ? PMERR_INVALID_HAB : PMERR_NO_MSG_QUEUE);
    return FALSE;
  }
  if (q->gui) driver().poll();
  return next_message(q, pqmsg, hwndFilter, msgFilterFirst, msgFilterLast, (fl & PM_REMOVE) != 0) ? TRUE : FALSE;
}

MRESULT WinDispatchMsg(HAB hab, PQMSG pqmsg) {
  (void)hab;
  if (!pqmsg || !pqmsg->hwnd) return nullptr;
  if (!local_window_proc(pqmsg->hwnd)) return nullptr;  // gone, or not ours: dropped
  MRESULT r = call_window_proc(pqmsg->hwnd, pqmsg->msg, pqmsg->mp1, pqmsg->mp2);
  if (pqmsg->msg == WM_PAINT) {
    // A window procedure that did not paint still counts as painted, or WM_PAINT
    // would come back for ever.
    std::lock_guard<std::recursive_mutex> g(window_lock());
    if (Window *w = window_from_handle(pqmsg->hwnd)) w->needs_paint = false;
  }
  return r;
}

ULONG WinQueryQueueStatus(HWND hwndDesktop) {
  (void)hwndDesktop;
  Queue *q = current_queue();
  if (!q) return 0;
  ULONG status = 0;
  {
    std::lock_guard<std::mutex> ql(q->lock);
    if (!q->sent.empty()) status |= QS_SENDMSG;
    if (!q->posted.empty() || q->shutdown_quit) status |= QS_POSTMSG;
  }
  if (window_needing_paint(q, 0)) status |= QS_PAINT;
  return status;
}

BOOL WinInSendMsg(HAB hab) {
  (void)hab;
  Queue *q = current_queue();
  return q && q->send_depth > 0 ? TRUE : FALSE;
}

// The queue of a hook call; null (with the error set) for a bad queue or hook kind.
static Queue *hook_queue(HMQ hmq, LONG iHook) {
  Queue *q = queue_from_handle(hmq);
  if (!q || iHook != HK_INPUT) {
    set_last_error(q ? PMERR_INVALID_PARAMETER : PMERR_INVALID_HMQ);
    return nullptr;
  }
  return q;
}

BOOL WinSetHook(HAB hab, HMQ hmq, LONG iHook, PFNINPUTHOOK pfnHook, HMODULE hmod) {
  (void)hab;
  (void)hmod;
  Queue *q = hook_queue(hmq, iHook);
  if (!q) return FALSE;
  std::lock_guard<std::mutex> ql(q->lock);
  q->input_hook = pfnHook;
  return TRUE;
}

BOOL WinReleaseHook(HAB hab, HMQ hmq, LONG iHook, PFNINPUTHOOK pfnHook, HMODULE hmod) {
  (void)hab;
  (void)hmod;
  Queue *q = hook_queue(hmq, iHook);
  if (!q) return FALSE;
  std::lock_guard<std::mutex> ql(q->lock);
  if (q->input_hook == pfnHook) q->input_hook = nullptr;
  return TRUE;
}

}  // extern "C"
