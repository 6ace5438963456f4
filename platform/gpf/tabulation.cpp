// Dialog keys among a window's controls, as a dialog has them (WinDefDlgProc): Tab
// and Backtab, the arrows within a group, Enter for the default button, Escape to
// cancel, and mnemonics.
#include "gpf/gpf.h"

extern "C" {

HWND GpfQueryDefaultButton(HWND hwnd) {
  for (HWND c = WinQueryWindow(hwnd, QW_TOP); c; c = WinQueryWindow(c, QW_NEXT))
    if (LONGFROMMR(WinSendMsg(c, WM_QUERYDLGCODE, nullptr, nullptr)) & DLGC_DEFAULT) return c;
  return 0;
}

MRESULT GpfSetTabulation(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_CHAR) return WinDefDlgProc(hwnd, msg, mp1, mp2);
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

}  // extern "C"
