// Windows: the window table, classes, creation and destruction, the window tree,
// window words, text and presentation parameters, and the default window procedure.
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "pm/internal/controls.h"
#include "pm/internal/core.h"
#include "pm/internal/driver.h"
#include "pm/internal/help.h"

namespace pm {
namespace {

// Holds every window except the two roots; new_window puts each in and WinDestroyWindow takes it
// out and frees it.
HandleTable<Window> &window_table() {
  static HandleTable<Window> t;
  return t;
}

// Classes are never removed here, and each sits behind a unique_ptr, so the ClassInfo pointer a
// window keeps stays valid as the vector grows.
std::vector<std::unique_ptr<ClassInfo>> &classes() {
  static std::vector<std::unique_ptr<ClassInfo>> c;
  return c;
}

// The two roots of the window tree. Their handles are the constants HWND_DESKTOP and
// HWND_OBJECT; they have no queue and no procedure.
Window &root_window(HWND h) {
  // The desktop starts visible; the object window does not.
  static Window desktop = [] {
    Window w;
    w.hwnd = HWND_DESKTOP;
    w.style = WS_VISIBLE;
    return w;
  }();
  static Window object = [] {
    Window w;
    w.hwnd = HWND_OBJECT;
    return w;
  }();
  return h == HWND_OBJECT ? object : desktop;
}

bool is_root(HWND h) { return h == HWND_DESKTOP || h == HWND_OBJECT; }

// Presentation parameters come as a packed block of (id, cb, bytes) records.
void parse_presparams(Window &w, const PRESPARAMS *pp) {
  if (!pp) return;
  const uint8_t *p = reinterpret_cast<const uint8_t *>(pp->aparam);
  const uint8_t *end = p + pp->cb;
  // Each record is an 8-byte header, id then cb in native byte order, followed by cb bytes.
  // Parsing stops at a record whose bytes run past the block, and fewer than 8 trailing bytes are
  // ignored: with cb = 12 and one record of cb = 3, 11 bytes are used and 1 is skipped. A later
  // record with the same id replaces an earlier one.
  while (p + 8 <= end) {
    ULONG id, cb;
    std::memcpy(&id, p, 4);
    std::memcpy(&cb, p + 4, 4);
    p += 8;
    if (cb > static_cast<size_t>(end - p)) break;
    w.presparams[id].assign(p, p + cb);
    p += cb;
  }
}

// Runs fn with the window under the lock; returns def when the handle is stale.
template <typename R, typename F>
R with_window(HWND hwnd, R def, F fn) {
  // The lock is recursive, so fn may call functions that take it again on the same thread.
  std::lock_guard<std::recursive_mutex> g(window_lock());
  Window *w = window_from_handle(hwnd);
  if (!w) {
    set_last_error(PMERR_INVALID_HWND);
    return def;
  }
  return fn(*w);
}

// The parameters of WM_CREATE, as WinCreateWindow was called.
CREATESTRUCT make_createstruct(HWND parent, PCSZ cls, PCSZ name, ULONG style, LONG x, LONG y, LONG cx, LONG cy,
                               HWND owner, HWND behind, ULONG id, PVOID ctl_data, PVOID pres_params) {
  CREATESTRUCT cs{};
  cs.pPresParams = pres_params;
  cs.pCtlData = ctl_data;
  cs.id = id;
  cs.hwndInsertBehind = behind;
  cs.hwndOwner = owner;
  cs.cy = cy;
  cs.cx = cx;
  cs.y = y;
  cs.x = x;
  cs.flStyle = style;
  cs.pszText = name;
  cs.pszClass = cls;
  cs.hwndParent = parent;
  return cs;
}

// Makes the window that cs describes for the calling thread's queue and links it into
// the tree, before anyone has seen it; 0 (with the error set) for a stale parent or
// owner, or when memory or handles ran out.
HWND new_window(Queue *q, const ClassInfo &cls, const CREATESTRUCT &cs) {
  std::lock_guard<std::recursive_mutex> g(window_lock());
  Window *parent = window_from_handle(cs.hwndParent);
  // The parent must resolve (a root always does); an owner of 0 means none.
  if (!parent || (cs.hwndOwner && !window_from_handle(cs.hwndOwner))) {
    set_last_error(PMERR_INVALID_HWND);
    return 0;
  }
  // nothrow, so running out of memory becomes PMERR_NO_SPACE rather than an exception through the
  // C interface.
  std::unique_ptr<Window> w(new (std::nothrow) Window);
  if (!w) {
    set_last_error(PMERR_NO_SPACE);
    return 0;
  }
  w->queue = q;
  w->tid = current_tid();
  w->hab = q->hab;
  w->parent = cs.hwndParent;
  w->owner = cs.hwndOwner;
  w->id = cs.id;
  w->style = cs.flStyle;
  w->cls = &cls;
  // The procedure is copied from the class, so re-registering the class later leaves this window's
  // procedure as it was.
  w->proc = cls.proc;
  w->text = cs.pszText ? cs.pszText : "";
  w->x = cs.x;
  w->y = cs.y;
  w->cx = cs.cx;
  w->cy = cs.cy;
  // Window words are zeroed and sized by the class at creation time.
  w->words.assign(cls.window_bytes, 0);
  if (cls.make_state) w->control = cls.make_state();
  parse_presparams(*w, static_cast<const PRESPARAMS *>(cs.pPresParams));
  // Nothing refers to the window yet, so on failure the unique_ptr simply frees it.
  HWND hwnd = window_table().add(w.get());
  if (!hwnd) {
    set_last_error(PMERR_NO_SPACE);
    return 0;
  }
  w->hwnd = hwnd;
  // An insert-behind of 0 puts the window on top of its siblings.
  link_child(*parent, hwnd, cs.hwndInsertBehind ? cs.hwndInsertBehind : HWND_TOP);
  w.release();  // the table owns it now; WinDestroyWindow frees it
  return hwnd;
}

}  // namespace

// The front of children is the top of the z-order. HWND_BOTTOM appends; a sibling found in the
// list gets the child right after, that is below, it; HWND_TOP, or a behind that is not a child,
// puts it first. With [A, B] and behind A the list becomes [A, C, B].
void link_child(Window &parent, HWND child, HWND behind) {
  auto &c = parent.children;
  if (behind == HWND_BOTTOM) {
    c.push_back(child);
    return;
  }
  auto it = std::find(c.begin(), c.end(), behind);
  if (behind != HWND_TOP && it != c.end())
    c.insert(it + 1, child);
  else
    c.insert(c.begin(), child);
}

void unlink_child(Window &parent, HWND child) {
  auto &c = parent.children;
  // Every occurrence of child is removed; an absent child leaves the list unchanged.
  c.erase(std::remove(c.begin(), c.end(), child), c.end());
}

std::recursive_mutex &window_lock() {
  static std::recursive_mutex m;
  return m;
}

Window *window_from_handle(HWND hwnd) {
  // Roots are answered from the two statics and never looked up in the table.
  if (is_root(hwnd)) return &root_window(hwnd);
  return window_table().get(hwnd);
}

HWND desktop_window() { return HWND_DESKTOP; }

// Returns the windows of q whose parent is not in q (a root, another queue's window or a stale
// handle). Every other window of q descends from one of these, so destroying each returned window
// reaches all of them.
std::vector<HWND> windows_of_queue(Queue *q) {
  std::lock_guard<std::recursive_mutex> g(window_lock());
  std::vector<HWND> roots;
  window_table().for_each([&](Window *w) {
    Window *parent = window_from_handle(w->parent);
    if (w->queue == q && (!parent || parent->queue != q)) roots.push_back(w->hwnd);
  });
  return roots;
}

PFNWP local_window_proc(HWND hwnd) {
  std::lock_guard<std::recursive_mutex> g(window_lock());
  Window *w = window_from_handle(hwnd);
  // Only the thread that created the window gets its procedure; any other thread, a root or a
  // stale handle gets nullptr, and call_window_proc then fails with PMERR_INVALID_HWND without
  // running anything.
  if (!w || !w->proc || w->tid != current_tid()) return nullptr;
  return w->proc;
}

MRESULT call_window_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  PFNWP proc = local_window_proc(hwnd);
  if (!proc) {
    set_last_error(PMERR_INVALID_HWND);
    return nullptr;
  }
  return proc(hwnd, msg, mp1, mp2);
}

const ClassInfo *find_class(const char *name) {
  // A null name finds nothing, which WinCreateWindow reports as PMERR_INVALID_CLASS.
  if (!name) return nullptr;
  std::lock_guard<std::recursive_mutex> g(window_lock());
  for (auto &c : classes())
    if (c->name == name) return c.get();
  return nullptr;
}

void add_builtin_class(const char *name, PFNWP proc, ULONG style, std::unique_ptr<ControlState> (*make_state)()) {
  std::lock_guard<std::recursive_mutex> g(window_lock());
  // The first registration of a built-in name wins; repeating it does nothing.
  for (auto &c : classes())
    if (c->name == name) return;
  auto c = std::make_unique<ClassInfo>();
  c->name = name;
  c->proc = proc;
  c->style = style;
  // Built-in classes always get 8 bytes of window words.
  c->window_bytes = 8;
  c->builtin = true;
  c->make_state = make_state;
  classes().push_back(std::move(c));
}

void notify_window_changed(HWND hwnd, unsigned change) {
  tell_display(hwnd, [&](Driver &d) { d.window_changed(hwnd, change); });
}

namespace {

bool word_range(Window &w, LONG index, size_t size) {
  // The whole value must lie inside the words: with 8 bytes, index 4 of size 4 passes (4 + 4 = 8)
  // and index 6 fails. Negative indexes fail too.
  if (index < 0 || static_cast<size_t>(index) + size > w.words.size()) {
    set_last_error(PMERR_INVALID_PARAMETER);
    return false;
  }
  return true;
}

// A window word of type T at byte offset index.
template <typename T>
BOOL store_word(Window &w, LONG index, T value) {
  if (!word_range(w, index, sizeof value)) return FALSE;
  std::memcpy(w.words.data() + index, &value, sizeof value);
  return TRUE;
}

template <typename T>
T load_word(Window &w, LONG index) {
  // Out of range yields a zero value, with the error already set by word_range.
  T value{};
  if (word_range(w, index, sizeof value)) std::memcpy(&value, w.words.data() + index, sizeof value);
  return value;
}

}  // namespace

}  // namespace pm

using namespace pm;

extern "C" {

BOOL WinRegisterClass(HAB hab, PCSZ pszClassName, PFNWP pfnWndProc, ULONG flStyle, ULONG cbWindowData) {
  (void)hab;
  if (!pszClassName || !*pszClassName || !pfnWndProc) {
    set_last_error(PMERR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard<std::recursive_mutex> g(window_lock());
  for (auto &c : classes()) {
    if (c->name != pszClassName) continue;
    // Built-in class names cannot be taken over by the application.
    if (c->builtin) {
      set_last_error(PMERR_CLASS_ALREADY_EXISTS);
      return FALSE;
    }
    c->proc = pfnWndProc;  // registering again replaces, as for a re-run of start-up
    c->style = flStyle;
    // Existing windows keep the procedure and word size they were made with; only windows created
    // later see the new values.
    c->window_bytes = cbWindowData;
    return TRUE;
  }
  auto c = std::make_unique<ClassInfo>();
  c->name = pszClassName;
  c->proc = pfnWndProc;
  c->style = flStyle;
  c->window_bytes = cbWindowData;
  classes().push_back(std::move(c));
  return TRUE;
}

HWND WinCreateWindow(HWND hwndParent, PCSZ pszClass, PCSZ pszName, ULONG flStyle, LONG x, LONG y, LONG cx,
                     LONG cy, HWND hwndOwner, HWND hwndInsertBehind, ULONG id, PVOID pCtlData,
                     PVOID pPresParams) {
  // Every window belongs to the calling thread's queue, so a thread without one cannot create
  // windows.
  Queue *q = current_queue();
  if (!q) {
    set_last_error(PMERR_NO_MSG_QUEUE);
    return 0;
  }
  const ClassInfo *cls = find_class(pszClass);
  if (!cls) {
    set_last_error(PMERR_INVALID_CLASS);
    return 0;
  }
  CREATESTRUCT cs = make_createstruct(hwndParent, pszClass, pszName, flStyle, x, y, cx, cy, hwndOwner,
                                      hwndInsertBehind, id, pCtlData, pPresParams);
  HWND hwnd = new_window(q, *cls, cs);
  if (!hwnd) return 0;
  // The display learns of the window before its procedure sees WM_CREATE.
  tell_display(hwnd, [&](Driver &d) { d.window_created(hwnd); });
  // mp1 is the control data and mp2 the CREATESTRUCT, which lives on this stack only for the call.
  // A non-zero result vetoes creation: the window is destroyed, getting WM_DESTROY, and 0 is
  // returned.
  if (call_window_proc(hwnd, WM_CREATE, MPFROMP(pCtlData), MPFROMP(&cs))) {
    WinDestroyWindow(hwnd);
    set_last_error(PMERR_CREATE_FAILED);
    return 0;
  }
  return hwnd;
}

BOOL WinDestroyWindow(HWND hwnd) {
  std::vector<HWND> children;
  {
    std::lock_guard<std::recursive_mutex> g(window_lock());
    // The roots can never be destroyed.
    Window *w = is_root(hwnd) ? nullptr : window_from_handle(hwnd);
    if (!w) {
      set_last_error(PMERR_INVALID_HWND);
      return FALSE;
    }
    // Only the creating thread may destroy a window, matching call_window_proc, which runs
    // procedures only on that thread.
    if (w->tid != current_tid()) {
      set_last_error(PMERR_WRONG_THREAD);
      return FALSE;
    }
    // The flag makes a nested destroy of the same window, such as one from a WM_DESTROY handler,
    // succeed without repeating the work.
    if (w->destroying) return TRUE;
    w->destroying = true;
    // The children are copied and the lock released before recursing, since each child's
    // destruction unlinks it from this list and sends messages. Children are destroyed first, top
    // to bottom, so they get WM_DESTROY before their parent.
    children = w->children;
  }
  for (HWND c : children) WinDestroyWindow(c);
  call_window_proc(hwnd, WM_DESTROY, nullptr, nullptr);

  tell_display(hwnd, [&](Driver &d) { d.window_destroyed(hwnd); });

  // The window leaves its parent's list and the table under the lock, but is freed only when
  // doomed goes out of scope, after the lock is released.
  std::unique_ptr<Window> doomed;
  {
    std::lock_guard<std::recursive_mutex> g(window_lock());
    Window *w = window_from_handle(hwnd);
    if (Window *parent = window_from_handle(w->parent)) unlink_child(*parent, hwnd);
    window_table().remove(hwnd);
    doomed.reset(w);
  }
  if (WinQueryFocus(HWND_DESKTOP) == hwnd) WinSetFocus(HWND_DESKTOP, 0);
  if (WinQueryActiveWindow(HWND_DESKTOP) == hwnd) WinSetActiveWindow(HWND_DESKTOP, 0);
  if (WinQuerySysModalWindow(HWND_DESKTOP) == hwnd) WinSetSysModalWindow(HWND_DESKTOP, 0);
  return TRUE;
}

BOOL WinIsWindow(HAB hab, HWND hwnd) {
  (void)hab;
  std::lock_guard<std::recursive_mutex> g(window_lock());
  return window_from_handle(hwnd) ? TRUE : FALSE;
}

HWND WinWindowFromID(HWND hwndParent, ULONG id) {
  return with_window<HWND>(hwndParent, 0, [&](Window &parent) -> HWND {
    // Only direct children are searched, topmost first; no match returns 0 without setting an
    // error.
    for (HWND c : parent.children) {
      Window *w = window_from_handle(c);
      if (w && w->id == id) return c;
    }
    return 0;
  });
}

HWND WinQueryWindow(HWND hwnd, LONG cmd) {
  return with_window<HWND>(hwnd, 0, [&](Window &w) -> HWND {
    switch (cmd) {
      case QW_PARENT:
        return w.parent;
      case QW_OWNER:
      case QW_FRAMEOWNER:
        return w.owner;
      case QW_TOP:
        return w.children.empty() ? 0 : w.children.front();
      case QW_BOTTOM:
        return w.children.empty() ? 0 : w.children.back();
      // QW_NEXT is the sibling below (later in the list), QW_PREV the one above; either is 0 at
      // the end of the list.
      case QW_NEXT:
      case QW_PREV: {
        Window *parent = window_from_handle(w.parent);
        if (!parent) return 0;
        auto &c = parent->children;
        auto it = std::find(c.begin(), c.end(), w.hwnd);
        if (it == c.end()) return 0;
        if (cmd == QW_NEXT) return it + 1 == c.end() ? 0 : *(it + 1);
        return it == c.begin() ? 0 : *(it - 1);
      }
      default:
        set_last_error(PMERR_INVALID_PARAMETER);
        return 0;
    }
  });
}

BOOL WinSetOwner(HWND hwnd, HWND hwndNewOwner) {
  return with_window<BOOL>(hwnd, FALSE, [&](Window &w) -> BOOL {
    // 0 clears the owner; any other handle must resolve.
    if (hwndNewOwner && !window_from_handle(hwndNewOwner)) {
      set_last_error(PMERR_INVALID_HWND);
      return FALSE;
    }
    w.owner = hwndNewOwner;
    return TRUE;
  });
}

HAB WinQueryAnchorBlock(HWND hwnd) {
  return with_window<HAB>(hwnd, 0, [](Window &w) { return w.hab; });
}

BOOL WinQueryWindowProcess(HWND hwnd, PPID ppid, PTID ptid) {
  return with_window<BOOL>(hwnd, FALSE, [&](Window &w) -> BOOL {
    // Every window is in this process, so the id is always getpid().
    if (ppid) *ppid = static_cast<PID>(getpid());
    if (ptid) *ptid = w.tid;
    return TRUE;
  });
}

HWND WinQueryDesktopWindow(HAB hab, HDC hdc) {
  (void)hab;
  (void)hdc;
  return HWND_DESKTOP;
}

HWND WinQueryObjectWindow(HWND hwndDesktop) {
  (void)hwndDesktop;
  return HWND_OBJECT;
}

// ---- window words --------------------------------------------------------------

BOOL WinSetWindowPtr(HWND hwnd, LONG index, PVOID p) {
  return with_window<BOOL>(hwnd, FALSE, [&](Window &w) { return store_word(w, index, p); });
}

PVOID WinQueryWindowPtr(HWND hwnd, LONG index) {
  return with_window<PVOID>(hwnd, nullptr, [&](Window &w) { return load_word<PVOID>(w, index); });
}

BOOL WinSetWindowULong(HWND hwnd, LONG index, ULONG ul) {
  return with_window<BOOL>(hwnd, FALSE, [&](Window &w) -> BOOL {
    // QWL_STYLE writes the style field itself, not the words, and tells neither the display nor
    // the window.
    if (index != QWL_STYLE) return store_word(w, index, ul);
    w.style = ul;
    return TRUE;
  });
}

ULONG WinQueryWindowULong(HWND hwnd, LONG index) {
  return with_window<ULONG>(hwnd, 0, [&](Window &w) { return index == QWL_STYLE ? w.style : load_word<ULONG>(w, index); });
}

BOOL WinSetWindowUShort(HWND hwnd, LONG index, USHORT us) {
  return with_window<BOOL>(hwnd, FALSE, [&](Window &w) -> BOOL {
    // QWS_ID sets the window id; reading it back through QWS_ID truncates it to 16 bits.
    if (index != QWS_ID) return store_word(w, index, us);
    w.id = us;
    return TRUE;
  });
}

USHORT WinQueryWindowUShort(HWND hwnd, LONG index) {
  return with_window<USHORT>(hwnd, 0, [&](Window &w) {
    return index == QWS_ID ? static_cast<USHORT>(w.id) : load_word<USHORT>(w, index);
  });
}

// ---- text ----------------------------------------------------------------------

BOOL WinSetWindowText(HWND hwnd, PCSZ pszText) {
  // The display and any entry field are updated after the lock is released; a null text stores an
  // empty string.
  if (!with_window<BOOL>(hwnd, FALSE, [&](Window &w) -> BOOL {
        w.text = pszText ? pszText : "";
        return TRUE;
      }))
    return FALSE;
  notify_window_changed(hwnd, kChangeText);
  if (is_entryfield(hwnd)) entryfield_text_set(hwnd);
  return TRUE;
}

LONG WinQueryWindowText(HWND hwnd, LONG cchBufferMax, PCH pchBuffer) {
  return with_window<LONG>(hwnd, 0, [&](Window &w) -> LONG {
    if (!pchBuffer || cchBufferMax <= 0) return 0;
    // At most cchBufferMax - 1 characters are copied and the buffer is always terminated; the
    // count copied is returned. Text "Hello" with cchBufferMax 3 gives "He" and 2.
    size_t n = std::min<size_t>(w.text.size(), static_cast<size_t>(cchBufferMax) - 1);
    std::memcpy(pchBuffer, w.text.data(), n);
    pchBuffer[n] = '\0';
    return static_cast<LONG>(n);
  });
}

LONG WinQueryWindowTextLength(HWND hwnd) {
  return with_window<LONG>(hwnd, 0, [](Window &w) { return static_cast<LONG>(w.text.size()); });
}

// ---- presentation parameters ---------------------------------------------------

BOOL WinSetPresParam(HWND hwnd, ULONG id, ULONG cbParam, PVOID pbParam) {
  if (!with_window<BOOL>(hwnd, FALSE, [&](Window &w) -> BOOL {
        const uint8_t *p = static_cast<const uint8_t *>(pbParam);
        // A null pbParam stores the id with an empty value, unlike WinRemovePresParam, which drops
        // it.
        w.presparams[id].assign(p, p + (p ? cbParam : 0));
        return TRUE;
      }))
    return FALSE;
  notify_window_changed(hwnd, kChangePresParams);
  return TRUE;
}

ULONG WinQueryPresParam(HWND hwnd, ULONG id1, ULONG id2, PULONG pulId, ULONG cbBuf, PVOID pbBuf, ULONG fs) {
  return with_window<ULONG>(hwnd, 0, [&](Window &start) -> ULONG {
    // The search climbs the parent chain, checking a root last, unless QPF_NOINHERIT limits it to
    // the window itself. At each level id1 is tried before id2, so id2 on the window beats id1 on
    // its parent; ids of 0 are skipped.
    for (Window *w = &start; w; w = (fs & QPF_NOINHERIT) || is_root(w->hwnd) ? nullptr : window_from_handle(w->parent)) {
      for (ULONG id : {id1, id2}) {
        if (!id) continue;
        auto it = w->presparams.find(id);
        if (it == w->presparams.end()) continue;
        if (pulId) *pulId = id;
        // The value is cut to cbBuf bytes and the copied count returned; with cbBuf 0 a found id
        // still sets *pulId but returns 0.
        size_t n = std::min<size_t>(it->second.size(), cbBuf);
        if (pbBuf && n) std::memcpy(pbBuf, it->second.data(), n);
        return static_cast<ULONG>(n);
      }
    }
    if (pulId) *pulId = 0;
    return 0;
  });
}

BOOL WinRemovePresParam(HWND hwnd, ULONG id) {
  // An id that was not set returns FALSE without an error and without telling the display.
  if (!with_window<BOOL>(hwnd, FALSE, [&](Window &w) -> BOOL { return w.presparams.erase(id) ? TRUE : FALSE; }))
    return FALSE;
  notify_window_changed(hwnd, kChangePresParams);
  return TRUE;
}

// ---- default procedure ---------------------------------------------------------

PFNWP WinSubclassWindow(HWND hwnd, PFNWP pfnwp) {
  if (!pfnwp) {
    set_last_error(PMERR_INVALID_PARAMETER);
    return nullptr;
  }
  return with_window<PFNWP>(hwnd, nullptr, [&](Window &w) {
    // The old procedure is returned so the new one can pass messages on to it.
    PFNWP old = w.proc;
    w.proc = pfnwp;
    return old;
  });
}

MRESULT WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_CLOSE:
      // Closing by default posts WM_QUIT to the window's queue.
      WinPostMsg(hwnd, WM_QUIT, nullptr, nullptr);
      return nullptr;
    case WM_SYSCOMMAND:
      // SC_CLOSE becomes a WM_CLOSE sent at once, so it reaches this window's own procedure first.
      if (SHORT1FROMMP(mp1) == SC_CLOSE) WinSendMsg(hwnd, WM_CLOSE, nullptr, nullptr);
      return nullptr;
    case WM_CHAR:
    case WM_HELP: {
      // Help for a window with a help instance is the help manager's.
      if (msg == WM_HELP && help_on_wm_help(hwnd)) return nullptr;
      // Keys and help requests that a window does not take go up to its owner; a
      // frame owner passed help down to its client, so help stops below a frame.
      HWND owner = WinQueryWindow(hwnd, QW_OWNER);
      // With no owner, or a root as owner, the message is left unhandled (FALSE).
      if (!owner || owner == HWND_DESKTOP || owner == HWND_OBJECT) return MRFROMLONG(FALSE);
      if (msg == WM_HELP && is_frame(owner)) return MRFROMLONG(FALSE);
      return WinSendMsg(owner, msg, mp1, mp2);
    }
    case WM_MOUSEMOVE:
      // The pointer over a window is the arrow again (after the start-up wait pointer).
      if (WinQueryPointer(HWND_DESKTOP) != WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE))
        WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE));
      return MRFROMLONG(TRUE);
    case WM_PAINT: {
      RECTL r;
      // Nothing is drawn, but the paint is still bracketed by WinBeginPaint and WinEndPaint.
      HPS hps = WinBeginPaint(hwnd, 0, &r);
      WinEndPaint(hps);
      return nullptr;
    }
    case WM_CONTROLPOINTER:
      // The pointer offered in mp2 is returned unchanged.
      return mp2;
    default:
      return nullptr;
  }
}

}  // extern "C"
