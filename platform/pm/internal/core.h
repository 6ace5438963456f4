// Internal state of the window-system core: anchor blocks, message queues, windows
// and the tables that hold them. Only code under platform/ includes this.
#ifndef PELORIN_PM_INTERNAL_CORE_H
#define PELORIN_PM_INTERNAL_CORE_H

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "pm/pmwin.h"

namespace pm {

class Driver;
struct Queue;

// ---- errors --------------------------------------------------------------------
void set_last_error(ERRORID err);
ERRORID peek_last_error();

// ---- handle tables -------------------------------------------------------------
// A handle is index (low 16 bits) + generation (high 16 bits, never 0), so that a
// handle of a freed slot is recognised as stale.
template <typename T>
class HandleTable {
 public:
  ULONG add(T *obj) {
    uint32_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      index = static_cast<uint32_t>(slots_.size());
      if (index > 0xFFFF) return 0;
      slots_.push_back({nullptr, 0});
    }
    Slot &s = slots_[index];
    s.generation = static_cast<uint16_t>(s.generation + 1 == 0 ? 1 : s.generation + 1);
    s.obj = obj;
    return (static_cast<ULONG>(s.generation) << 16) | index;
  }
  T *get(ULONG h) const {
    uint32_t index = h & 0xFFFF, gen = h >> 16;
    if (gen == 0 || index >= slots_.size()) return nullptr;
    const Slot &s = slots_[index];
    return s.generation == gen ? s.obj : nullptr;
  }
  void remove(ULONG h) {
    uint32_t index = h & 0xFFFF;
    if (get(h) == nullptr) return;
    slots_[index].obj = nullptr;
    free_.push_back(index);
  }
  template <typename F>
  void for_each(F f) const {
    for (const Slot &s : slots_)
      if (s.obj) f(s.obj);
  }

 private:
  struct Slot {
    T *obj;
    uint16_t generation;
  };
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
};

// ---- anchor blocks and queues --------------------------------------------------
struct Anchor {
  HAB hab = 0;
  Queue *queue = nullptr;
  TID tid = 0;
};

// Where a message sent to another thread stands. The sender waits while kWaiting;
// kOrphaned: the receiver's queue went away without processing it (result 0).
enum class SendState : uint32_t { kWaiting, kAnswered, kOrphaned };

// A message sent to a window of another thread: lives on the sender's stack until
// the receiver settles its state. A null hwnd with a callback asks the receiving
// thread to run the callback (how worker threads reach the display thread).
struct SentMessage {
  HWND hwnd = 0;
  ULONG msg = 0;
  MPARAM mp1 = nullptr;
  MPARAM mp2 = nullptr;
  MRESULT (*callback)(void *) = nullptr;
  void *context = nullptr;
  MRESULT result = nullptr;
  Queue *sender = nullptr;
  std::atomic<SendState> state{SendState::kWaiting};
};

struct Queue {
  HMQ hmq = 0;
  HAB hab = 0;
  TID tid = 0;
  size_t capacity = PM_DEFAULT_QUEUE_SIZE;
  bool gui = false;  // the display thread's queue: its waits go through the driver

  std::mutex lock;  // guards everything below up to the atomics
  std::deque<QMSG> posted;
  std::deque<SentMessage *> sent;
  bool cancel_shutdown = false;
  bool shutdown_quit = false;  // WM_QUIT owed to this queue by a system shutdown
  bool destroyed = false;
  PFNINPUTHOOK input_hook = nullptr;

  // Bumped whenever something arrives for this queue (a sent or posted message, a
  // reply to one of its sends); waits are futex waits on it.
  std::atomic<uint32_t> signal{0};
  std::atomic<uint32_t> pending_sent{0};  // size of `sent`, readable without the lock
  std::atomic<bool> sleeping{false};      // the thread is blocked in a wait
  int send_depth = 0;                     // sent messages being processed (owner thread only)
};

Anchor *current_anchor();
Queue *current_queue();
TID current_tid();
Queue *queue_from_handle(HMQ hmq);  // under the queue table lock; may be null
Queue *gui_queue();

// Wakes the queue's thread: bumps its signal and, for the display thread, the driver.
void wake_queue(Queue *q);
// Processes every message sent to the calling thread's queue. Returns the number.
int process_sent_messages(Queue *q);
// Runs fn(ctx) on the queue's thread and returns its result; the caller blocks and
// serves messages sent to it meanwhile. Runs at once when q is the caller's queue.
MRESULT call_on_queue(Queue *q, MRESULT (*fn)(void *), void *ctx);
// Asks every queue that has not cancelled shutdown to quit (SIGTERM, session end).
void request_shutdown();
// True from a shutdown request until the last queue of the process is destroyed: a
// message box is not shown then, and one already open is closed.
bool shutdown_requested();

bool have_display_driver();
// Runs fn on the display thread when there is one and the caller is not on it.
template <typename F>
MRESULT on_display_thread(F fn) {
  Queue *gui = have_display_driver() ? gui_queue() : nullptr;
  if (!gui || gui == current_queue()) return fn();
  return call_on_queue(gui, [](void *ctx) -> MRESULT { return (*static_cast<F *>(ctx))(); }, &fn);
}

// ---- windows -------------------------------------------------------------------
// Per-class state of the built-in controls (frame, menu, list box, button).
struct ControlState {
  virtual ~ControlState() = default;
};

struct ClassInfo {
  std::string name;
  PFNWP proc = nullptr;
  ULONG style = 0;
  ULONG window_bytes = 0;
  bool builtin = false;
  // A built-in control's state, made with the window, before anyone sees it.
  std::unique_ptr<ControlState> (*make_state)() = nullptr;
};

struct Window {
  HWND hwnd = 0;
  Queue *queue = nullptr;  // the owning thread's queue; windows run only on that thread
  TID tid = 0;
  HAB hab = 0;
  HWND parent = 0;
  HWND owner = 0;
  std::vector<HWND> children;  // top of the z-order first
  ULONG id = 0;
  ULONG style = 0;
  const ClassInfo *cls = nullptr;
  PFNWP proc = nullptr;
  std::string text;
  LONG x = 0, y = 0, cx = 0, cy = 0;
  ULONG state = 0;  // SWP_MINIMIZE / SWP_MAXIMIZE while so
  std::vector<uint8_t> words;
  std::map<ULONG, std::vector<uint8_t>> presparams;
  std::unique_ptr<ControlState> control;
  bool needs_paint = false;
  bool destroying = false;
};

// The window table and every field of every Window are guarded by this lock. Window
// procedures are never called with it held: code that calls one copies what it needs
// first and looks the window up again afterwards.
std::recursive_mutex &window_lock();
Window *window_from_handle(HWND hwnd);  // caller holds window_lock(); null if stale
// The windows of a queue whose parent belongs to another queue (or is a root).
std::vector<HWND> windows_of_queue(Queue *q);
HWND desktop_window();
// The window's procedure, if the window is valid and belongs to the calling thread.
PFNWP local_window_proc(HWND hwnd);
// Calls the window's procedure on the calling thread (which must own the window).
MRESULT call_window_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
const ClassInfo *find_class(const char *name);
void register_builtin_classes();

// Position, focus and activation. from_driver: the display made the change itself
// (a user's resize or click), so it is not told about it again.
BOOL apply_window_pos(HWND hwnd, HWND behind, LONG x, LONG y, LONG cx, LONG cy, ULONG fl, bool from_driver);
void set_window_rect(HWND hwnd, LONG x, LONG y, LONG cx, LONG cy, bool from_driver);
BOOL set_focus_window(HWND hwnd, bool from_driver);
BOOL set_active_window(HWND hwnd, bool from_driver);
void add_builtin_class(const char *name, PFNWP proc, ULONG style, std::unique_ptr<ControlState> (*make_state)());
// Links child into parent's z-order behind `behind` (HWND_TOP, HWND_BOTTOM or a
// sibling; an unknown sibling counts as HWND_TOP). Caller holds window_lock().
void link_child(Window &parent, HWND child, HWND behind);
void unlink_child(Window &parent, HWND child);

// ---- the display ------------------------------------------------------------------
Driver &driver();
// A window of the display thread: the display driver shows those alone, and is told
// about those alone. Caller holds window_lock().
inline bool is_display_window(const Window &w) { return w.queue && w.queue->gui; }
// Calls tell(driver()) when hwnd is a window of the display thread; the lock is not
// held then, since the driver calls back into the core.
template <typename Tell>
void tell_display(HWND hwnd, Tell tell) {
  bool shown;
  {
    std::lock_guard<std::recursive_mutex> g(window_lock());
    Window *w = window_from_handle(hwnd);
    shown = w && is_display_window(*w);
  }
  if (shown) tell(driver());
}
// Tells the display driver what changed about a window of the display thread.
void notify_window_changed(HWND hwnd, unsigned change);

// ---- recorded boxes and alarms (tests read these) --------------------------------
struct MessageBoxRecord {
  HWND parent, owner;
  std::string text, caption;
  ULONG id, style;
  TID tid;  // the thread that asked
  std::string detail;
};
std::vector<MessageBoxRecord> recorded_message_boxes();
std::vector<ULONG> recorded_alarms();
void clear_recordings();

// ---- resources the display reads ----
bool pointer_image(HPOINTER hptr, const BYTE **data, ULONG *size);
std::vector<ACCEL> accel_entries(HACCEL haccel);

// ---- the display driver --------------------------------------------------------
void install_driver(std::unique_ptr<Driver> driver);

}  // namespace pm

#endif
