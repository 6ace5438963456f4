// The built-in frame window: the title, the icon and the accelerator table of a
// top-level window; it lays out its menu and client window and passes commands,
// closing and help on to the client. A menu or keyboard command whose item has been
// disabled meanwhile is dropped.
#include <algorithm>
#include <utility>
#include <vector>

#include "pm/internal/controls.h"
#include "pm/internal/core.h"
#include "pm/internal/driver.h"

namespace pm {
namespace {

struct FrameState : ControlState {
  ULONG create_flags = 0;
  HPOINTER icon = 0;
  HACCEL accel = 0;
};

MRESULT EXPENTRY frame_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

FrameState *state_of(Window *w) {
  return w && w->cls && w->cls->proc == frame_proc ? static_cast<FrameState *>(w->control.get()) : nullptr;
}

// The menu bar across the top, the client in the rest. The title bar and the border
// are drawn by the desktop's window manager, outside the frame's rectangle.
//
// A frame with a client may have frame controls of the program's own (a status line,
// a find bar): every other visible child, each across the bottom at its own height,
// stacked upwards in the order of their ids. A program that shows or hides one sends
// the frame WM_UPDATEFRAME.
void layout(HWND frame) {
  SWP swp;
  if (!WinQueryWindowPos(frame, &swp)) return;
  HWND menu = WinWindowFromID(frame, FID_MENU);
  HWND client = WinWindowFromID(frame, FID_CLIENT);
  LONG menu_cy = menu ? std::min(driver().menu_bar_height(), swp.cy) : 0;
  if (menu) WinSetWindowPos(menu, 0, 0, swp.cy - menu_cy, swp.cx, menu_cy, SWP_MOVE | SWP_SIZE);
  if (!client) return;
  std::vector<std::pair<ULONG, HWND>> bars;
  for (HWND c = WinQueryWindow(frame, QW_TOP); c; c = WinQueryWindow(c, QW_NEXT))
    if (c != menu && c != client && (WinQueryWindowULong(c, QWL_STYLE) & WS_VISIBLE)) bars.emplace_back(WinQueryWindowUShort(c, QWS_ID), c);
  std::sort(bars.begin(), bars.end());
  LONG bottom = 0;
  for (auto [id, bar] : bars) {
    SWP b;
    WinQueryWindowPos(bar, &b);
    LONG cy = std::min(b.cy, std::max<LONG>(swp.cy - menu_cy - bottom, 0));
    WinSetWindowPos(bar, 0, 0, bottom, swp.cx, cy, SWP_MOVE | SWP_SIZE);
    bottom += cy;
  }
  WinSetWindowPos(client, 0, 0, bottom, swp.cx, std::max<LONG>(swp.cy - menu_cy - bottom, 0), SWP_MOVE | SWP_SIZE);
}

bool is_forwarded(ULONG msg) {
  switch (msg) {
    case WM_COMMAND:
    case WM_SYSCOMMAND:
    case WM_HELP:
    case WM_CONTROL:
    case WM_CLOSE:
      return true;
    default:
      return msg >= HM_MSG_BASE && msg < HM_MSG_BASE + 0x20;
  }
}

// A command from the menu or an accelerator whose menu item is disabled by the time
// the command is handled. Both check the item when the user acts, but a second key
// press can queue its command before the first one, handled later, disables the item.
bool command_of_disabled_item(HWND frame, MPARAM mp1, MPARAM mp2) {
  const USHORT source = SHORT1FROMMP(mp2);
  if (source != CMDSRC_MENU && source != CMDSRC_ACCELERATOR) return false;
  HWND menu = WinWindowFromID(frame, FID_MENU);
  return menu && WinSendMsg(menu, MM_QUERYITEMATTR, MPFROM2SHORT(SHORT1FROMMP(mp1), TRUE), MPFROMSHORT(MIA_DISABLED));
}

MRESULT EXPENTRY frame_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_COMMAND && command_of_disabled_item(hwnd, mp1, mp2)) return nullptr;
  if (is_forwarded(msg)) {
    if (HWND client = WinWindowFromID(hwnd, FID_CLIENT)) return WinSendMsg(client, msg, mp1, mp2);
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
  switch (msg) {
    case WM_CREATE: {
      std::lock_guard<std::recursive_mutex> g(window_lock());
      FrameState *st = state_of(window_from_handle(hwnd));
      if (auto *cd = static_cast<const FRAMECDATA *>(PVOIDFROMMP(mp1)); st && cd) st->create_flags = cd->flCreateFlags;
      return MRFROMLONG(FALSE);
    }
    case WM_SIZE:
    case WM_UPDATEFRAME:
      layout(hwnd);
      return nullptr;
    case WM_QUERYICON:
      return MRFROMLONG(frame_icon(hwnd));
    case WM_SETICON: {
      {
        std::lock_guard<std::recursive_mutex> g(window_lock());
        if (FrameState *st = state_of(window_from_handle(hwnd))) st->icon = static_cast<HPOINTER>(LONGFROMMP(mp1));
      }
      notify_window_changed(hwnd, kChangeIcon);
      return MRFROMLONG(TRUE);
    }
    default:
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

}  // namespace

PFNWP frame_window_proc() { return frame_proc; }
std::unique_ptr<ControlState> make_frame_state() { return std::make_unique<FrameState>(); }

bool is_frame(HWND hwnd) {
  std::lock_guard<std::recursive_mutex> g(window_lock());
  Window *w = window_from_handle(hwnd);
  return w && w->cls && w->cls->proc == frame_proc;
}

HPOINTER frame_icon(HWND frame) {
  std::lock_guard<std::recursive_mutex> g(window_lock());
  FrameState *st = state_of(window_from_handle(frame));
  return st ? st->icon : 0;
}

HACCEL frame_accel_table(HWND frame) {
  std::lock_guard<std::recursive_mutex> g(window_lock());
  FrameState *st = state_of(window_from_handle(frame));
  return st ? st->accel : 0;
}

void set_frame_accel_table(HWND frame, HACCEL haccel) {
  {
    std::lock_guard<std::recursive_mutex> g(window_lock());
    FrameState *st = state_of(window_from_handle(frame));
    if (!st) return;
    st->accel = haccel;
  }
  notify_window_changed(frame, kChangeAccel);
}

}  // namespace pm
