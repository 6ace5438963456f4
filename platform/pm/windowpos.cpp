// Window position, size, z-order and visibility; enabling; keyboard focus, the active
// window and the system-modal window; screen values. Positions are the old desktop's:
// relative to the parent, origin at its lower-left corner, y up.
#include <algorithm>

#include "pm/internal/core.h"
#include "pm/internal/driver.h"

namespace pm {
namespace {

// Guarded by window_lock().
HWND g_focus = 0;
// Holds the top-level ancestor of the window last activated, not the window passed in.
HWND g_active = 0;
// Only stored and queried here; setting it sends no messages.
HWND g_sysmodal = 0;

// The top-level ancestor (child of the desktop) of a window, or 0.
HWND top_level_of(HWND hwnd) {
  // Walks up until a window whose parent is a root and returns it: a button in a dialog whose
  // parent is the desktop gives the dialog. A root itself, or a chain that reaches a stale handle,
  // gives 0.
  std::lock_guard<std::recursive_mutex> g(window_lock());
  for (Window *w = window_from_handle(hwnd); w; w = window_from_handle(w->parent)) {
    if (w->parent == HWND_DESKTOP || w->parent == HWND_OBJECT) return w->hwnd;
    if (w->hwnd == HWND_DESKTOP || w->hwnd == HWND_OBJECT) return 0;
  }
  return 0;
}

bool is_descendant(HWND hwnd, HWND ancestor) {
  std::lock_guard<std::recursive_mutex> g(window_lock());
  // A window counts as its own descendant; the walk stops at a root or a stale parent.
  for (Window *w = window_from_handle(hwnd); w; w = window_from_handle(w->parent)) {
    if (w->hwnd == ancestor) return true;
    if (w->hwnd == HWND_DESKTOP || w->hwnd == HWND_OBJECT) return false;
  }
  return false;
}

// Each of these applies one part of a SWP_ request to a window (window_lock() held)
// and returns the WindowChange bits of what it changed.

unsigned move_to(Window &w, LONG x, LONG y) {
  // An unchanged value reports no change, so no message or notification follows.
  if (w.x == x && w.y == y) return 0;
  w.x = x;
  w.y = y;
  return kChangeGeometry;
}

unsigned size_to(Window &w, LONG cx, LONG cy) {
  if (w.cx == cx && w.cy == cy) return 0;
  // Negative sizes are stored as 0.
  w.cx = std::max<LONG>(cx, 0);
  w.cy = std::max<LONG>(cy, 0);
  return kChangeGeometry;
}

unsigned restack(Window &w, HWND behind) {
  Window *parent = window_from_handle(w.parent);
  if (!parent) return 0;
  // Restacking always reports a z-order change, even when the position ends up the same.
  unlink_child(*parent, w.hwnd);
  link_child(*parent, w.hwnd, behind);
  return kChangeZOrder;
}

unsigned show_or_hide(Window &w, ULONG fl) {
  bool visible = w.style & WS_VISIBLE;
  if ((fl & SWP_SHOW) && !visible) w.style |= WS_VISIBLE;
  else if ((fl & SWP_HIDE) && visible) w.style &= ~WS_VISIBLE;
  else return 0;
  return kChangeVisibility;
}

// Minimised, maximised or restored, kept both as the SWP_ state and as style bits.
unsigned min_max(Window &w, ULONG fl) {
  ULONG state = w.state;
  // MINIMIZE outranks MAXIMIZE, which outranks RESTORE; none of them leaves the state alone.
  if (fl & SWP_MINIMIZE) state = SWP_MINIMIZE;
  else if (fl & SWP_MAXIMIZE) state = SWP_MAXIMIZE;
  else if (fl & SWP_RESTORE) state = 0;
  if (state == w.state) return 0;
  w.state = state;
  w.style = (w.style & ~(WS_MINIMIZED | WS_MAXIMIZED)) |
            (state == SWP_MINIMIZE ? WS_MINIMIZED : state == SWP_MAXIMIZE ? WS_MAXIMIZED : 0u);
  return kChangeState;
}

}  // namespace

// The window's fields change under the lock; the display is then told, then WM_SIZE, WM_MOVE and
// WM_SHOW are sent, and activation comes last, all outside the lock. from_driver means the display
// made the change, so it is not told again.
BOOL apply_window_pos(HWND hwnd, HWND behind, LONG x, LONG y, LONG cx, LONG cy, ULONG fl, bool from_driver) {
  LONG old_cx = 0, old_cy = 0;
  unsigned moved = 0, sized = 0, visibility = 0, changes = 0;
  bool shown = false;
  {
    std::lock_guard<std::recursive_mutex> g(window_lock());
    Window *w = window_from_handle(hwnd);
    if (!w || hwnd == HWND_DESKTOP || hwnd == HWND_OBJECT) {
      set_last_error(PMERR_INVALID_HWND);
      return FALSE;
    }
    // Only the window's own thread may move it.
    if (w->tid != current_tid()) {
      set_last_error(PMERR_WRONG_THREAD);
      return FALSE;
    }
    // The old size is kept for WM_SIZE's first parameter.
    old_cx = w->cx;
    old_cy = w->cy;
    if (fl & SWP_MOVE) moved = move_to(*w, x, y);
    if (fl & SWP_SIZE) sized = size_to(*w, cx, cy);
    if (fl & SWP_ZORDER) changes |= restack(*w, behind);
    // Visibility is checked on every call; show_or_hide reads the SWP_SHOW and SWP_HIDE bits
    // itself.
    visibility = show_or_hide(*w, fl);
    shown = visibility && (w->style & WS_VISIBLE);
    changes |= moved | sized | visibility | min_max(*w, fl);
    // The display paints its own windows; headless windows get WM_PAINT from the queue.
    if ((shown || sized) && w->queue && !is_display_window(*w)) w->needs_paint = true;
  }
  // The display learns of a window's own change before its children are laid out.
  if (changes && !from_driver) notify_window_changed(hwnd, changes);
  if (sized) WinSendMsg(hwnd, WM_SIZE, MPFROM2SHORT(old_cx, old_cy), MPFROM2SHORT(cx, cy));
  if (moved) WinSendMsg(hwnd, WM_MOVE, nullptr, nullptr);
  if (visibility) WinSendMsg(hwnd, WM_SHOW, MPFROMSHORT(shown ? TRUE : FALSE), nullptr);
  // Activation happens even when nothing else changed.
  if (fl & SWP_ACTIVATE) set_active_window(hwnd, from_driver);
  return TRUE;
}

void set_window_rect(HWND hwnd, LONG x, LONG y, LONG cx, LONG cy, bool from_driver) {
  // Move and size only; z-order, visibility and activation are left alone.
  apply_window_pos(hwnd, 0, x, y, cx, cy, SWP_MOVE | SWP_SIZE, from_driver);
}

BOOL set_focus_window(HWND hwnd, bool from_driver) {
  HWND old;
  {
    std::lock_guard<std::recursive_mutex> g(window_lock());
    if (hwnd && !window_from_handle(hwnd)) {
      set_last_error(PMERR_INVALID_HWND);
      return FALSE;
    }
    // Focusing a root clears the focus.
    if (hwnd == HWND_DESKTOP || hwnd == HWND_OBJECT) hwnd = 0;
    old = g_focus;
    if (old == hwnd) return TRUE;
    g_focus = hwnd;
  }
  // The old window loses focus first, learning the new one, then the new one gains it, learning
  // the old; an old window already destroyed is skipped. Both messages go out after the lock is
  // released.
  if (old && WinIsWindow(0, old)) WinSendMsg(old, WM_SETFOCUS, MPFROMHWND(hwnd), MPFROMSHORT(FALSE));
  if (hwnd) {
    WinSendMsg(hwnd, WM_SETFOCUS, MPFROMHWND(old), MPFROMSHORT(TRUE));
    if (!from_driver) notify_window_changed(hwnd, kChangeFocus);
  }
  return TRUE;
}

BOOL set_active_window(HWND hwnd, bool from_driver) {
  // The active window is always top-level: activating a button in a frame makes the frame active.
  HWND top = hwnd ? top_level_of(hwnd) : 0;
  if (hwnd && !top) {
    set_last_error(PMERR_INVALID_HWND);
    return FALSE;
  }
  HWND old;
  {
    std::lock_guard<std::recursive_mutex> g(window_lock());
    old = g_active;
    g_active = top;
  }
  if (old != top) {
    if (old && WinIsWindow(0, old)) WinSendMsg(old, WM_ACTIVATE, MPFROMSHORT(FALSE), MPFROMHWND(top));
    if (top) WinSendMsg(top, WM_ACTIVATE, MPFROMSHORT(TRUE), MPFROMHWND(old));
  }
  // Even when activation did not change, focus moves to the top-level window if it lies outside
  // it.
  if (top) {
    if (!from_driver) notify_window_changed(top, kChangeActive);
    HWND focus = WinQueryFocus(HWND_DESKTOP);
    if (!focus || !is_descendant(focus, top)) set_focus_window(top, from_driver);
  }
  return TRUE;
}

}  // namespace pm

using namespace pm;

extern "C" {

BOOL WinQueryWindowPos(HWND hwnd, PSWP pswp) {
  std::lock_guard<std::recursive_mutex> g(window_lock());
  Window *w = window_from_handle(hwnd);
  if (!w || !pswp) {
    set_last_error(w ? PMERR_INVALID_PARAMETER : PMERR_INVALID_HWND);
    return FALSE;
  }
  // The desktop reports the screen size at origin 0,0 and is always shown.
  if (hwnd == HWND_DESKTOP) {
    *pswp = SWP{};
    pswp->cx = driver().screen_width();
    pswp->cy = driver().screen_height();
    pswp->fl = SWP_SHOW;
    pswp->hwnd = hwnd;
    return TRUE;
  }
  *pswp = SWP{};
  // fl carries the min/max state plus SWP_SHOW or SWP_HIDE from WS_VISIBLE.
  pswp->fl = w->state | ((w->style & WS_VISIBLE) ? SWP_SHOW : SWP_HIDE);
  pswp->x = w->x;
  pswp->y = w->y;
  pswp->cx = w->cx;
  pswp->cy = w->cy;
  pswp->hwnd = hwnd;
  if (Window *parent = window_from_handle(w->parent)) {
    auto &c = parent->children;
    auto it = std::find(c.begin(), c.end(), hwnd);
    // hwndInsertBehind is the sibling just above, or HWND_TOP for the topmost.
    pswp->hwndInsertBehind = (it == c.begin() || it == c.end()) ? HWND_TOP : *(it - 1);
  }
  return TRUE;
}

BOOL WinSetWindowPos(HWND hwnd, HWND hwndInsertBehind, LONG x, LONG y, LONG cx, LONG cy, ULONG fl) {
  return apply_window_pos(hwnd, hwndInsertBehind, x, y, cx, cy, fl, false);
}

BOOL WinQueryWindowRect(HWND hwnd, PRECTL prclDest) {
  SWP swp;
  if (!prclDest || !WinQueryWindowPos(hwnd, &swp)) return FALSE;
  *prclDest = RECTL{0, 0, swp.cx, swp.cy};
  // The rectangle is in the window's own coordinates, so it always starts at 0,0.
  return TRUE;
}

BOOL WinShowWindow(HWND hwnd, BOOL fNewVisibility) {
  return apply_window_pos(hwnd, 0, 0, 0, 0, 0, fNewVisibility ? SWP_SHOW : SWP_HIDE, false);
}

BOOL WinIsWindowVisible(HWND hwnd) {
  std::lock_guard<std::recursive_mutex> g(window_lock());
  Window *w = window_from_handle(hwnd);
  if (!w) return FALSE;
  // Visible only if WS_VISIBLE is set on the window and every ancestor up to the desktop; anything
  // under the object window is not visible.
  for (; w; w = window_from_handle(w->parent)) {
    if (!(w->style & WS_VISIBLE)) return FALSE;
    if (w->hwnd == HWND_DESKTOP) return TRUE;
    if (w->hwnd == HWND_OBJECT) return FALSE;
  }
  return TRUE;
}

BOOL WinEnableWindow(HWND hwnd, BOOL fNewEnabled) {
  bool changed;
  {
    std::lock_guard<std::recursive_mutex> g(window_lock());
    Window *w = window_from_handle(hwnd);
    if (!w) {
      set_last_error(PMERR_INVALID_HWND);
      return FALSE;
    }
    ULONG style = fNewEnabled ? (w->style & ~WS_DISABLED) : (w->style | WS_DISABLED);
    changed = style != w->style;
    w->style = style;
  }
  // Only a real change sends WM_ENABLE and tells the display.
  if (changed) {
    WinSendMsg(hwnd, WM_ENABLE, MPFROMSHORT(fNewEnabled ? TRUE : FALSE), nullptr);
    notify_window_changed(hwnd, kChangeEnabled);
  }
  return TRUE;
}

BOOL WinIsWindowEnabled(HWND hwnd) {
  std::lock_guard<std::recursive_mutex> g(window_lock());
  Window *w = window_from_handle(hwnd);
  return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

BOOL WinSetFocus(HWND hwndDesktop, HWND hwndNewFocus) {
  (void)hwndDesktop;
  return set_focus_window(hwndNewFocus, false);
}

HWND WinQueryFocus(HWND hwndDesktop) {
  (void)hwndDesktop;
  std::lock_guard<std::recursive_mutex> g(window_lock());
  // A stored handle whose window has gone reads as 0.
  return window_from_handle(g_focus) ? g_focus : 0;
}

BOOL WinSetActiveWindow(HWND hwndDesktop, HWND hwnd) {
  (void)hwndDesktop;
  return set_active_window(hwnd, false);
}

HWND WinQueryActiveWindow(HWND hwndDesktop) {
  (void)hwndDesktop;
  std::lock_guard<std::recursive_mutex> g(window_lock());
  return window_from_handle(g_active) ? g_active : 0;
}

HWND WinQuerySysModalWindow(HWND hwndDesktop) {
  (void)hwndDesktop;
  std::lock_guard<std::recursive_mutex> g(window_lock());
  return window_from_handle(g_sysmodal) ? g_sysmodal : 0;
}

BOOL WinSetSysModalWindow(HWND hwndDesktop, HWND hwnd) {
  (void)hwndDesktop;
  std::lock_guard<std::recursive_mutex> g(window_lock());
  if (hwnd && !window_from_handle(hwnd)) {
    set_last_error(PMERR_INVALID_HWND);
    return FALSE;
  }
  g_sysmodal = hwnd;
  return TRUE;
}

BOOL WinQueryDesktopWorkArea(HWND hwndDesktop, PRECTL prclWorkArea) {
  (void)hwndDesktop;
  if (!prclWorkArea) {
    set_last_error(PMERR_INVALID_PARAMETER);
    return FALSE;
  }
  *prclWorkArea = driver().work_area();
  return TRUE;
}

LONG WinQuerySysValue(HWND hwndDesktop, LONG iSysValue) {
  (void)hwndDesktop;
  // Unknown values set PMERR_INVALID_PARAMETER and return 0.
  switch (iSysValue) {
    case SV_CXSCREEN:
      return driver().screen_width();
    case SV_CYSCREEN:
      return driver().screen_height();
    case SV_CXDEFAULTCHAR:
      return driver().default_char_width();
    case SV_CYDEFAULTCHAR:
      return driver().default_char_height();
    case SV_CYMENU:
      return driver().menu_bar_height();
    default:
      set_last_error(PMERR_INVALID_PARAMETER);
      return 0;
  }
}

}  // extern "C"
