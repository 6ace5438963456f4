// The built-in push button and static text window.
#include "pm/internal/controls.h"
#include "pm/internal/core.h"

namespace pm {
namespace {

MRESULT EXPENTRY button_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_QUERYDLGCODE:
      return MRFROMLONG(DLGC_BUTTON | DLGC_PUSHBUTTON |
                        ((WinQueryWindowULong(hwnd, QWL_STYLE) & BS_DEFAULT) ? DLGC_DEFAULT : 0));
    case BM_CLICK: {
      if (!WinIsWindowEnabled(hwnd)) return MRFROMLONG(FALSE);
      HWND owner = WinQueryWindow(hwnd, QW_OWNER);
      if (!owner) return MRFROMLONG(FALSE);
      return MRFROMLONG(WinPostMsg(owner, WM_COMMAND, MPFROMSHORT(WinQueryWindowUShort(hwnd, QWS_ID)),
                                   MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE)));
    }
    default:
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

MRESULT EXPENTRY static_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_QUERYDLGCODE) return MRFROMLONG(DLGC_STATIC);
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

}  // namespace

PFNWP button_window_proc() { return button_proc; }
PFNWP static_window_proc() { return static_proc; }

bool is_button(HWND hwnd) {
  std::lock_guard<std::recursive_mutex> g(window_lock());
  Window *w = window_from_handle(hwnd);
  return w && w->cls && w->cls->proc == button_proc;
}

}  // namespace pm
