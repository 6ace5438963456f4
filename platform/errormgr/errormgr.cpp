// The checked-call library: each wrapper makes its platform call and, when the call
// failed, writes one line to standard error: module, line, call and error code. The
// result is handed back unchanged. A call counts as failed when it set the thread's
// last error; the previous error is cleared first so that it is not blamed.
#include "errormgr/errormgr.h"

#include <cstdio>

namespace {

void clear_error() { (void)WinGetLastError(0); }

template <typename R>
R report(R result, const char *call, PCSZ module, LONG line) {
  if (ERRORID err = WinGetLastError(0))
    std::fprintf(stderr, "pelorin: %s line %ld: %s failed with error 0x%04lX\n", module ? module : "?",
                 static_cast<long>(line), call, static_cast<unsigned long>(err));
  return result;
}

// One wrapper: clears the error, calls, reports.
#define CHECKED(call, ...) (clear_error(), report(call(__VA_ARGS__), #call, module, line))

}  // namespace

extern "C" {

HAB EMWinInitialize(ULONG flOptions, PCSZ module, LONG line) { return CHECKED(WinInitialize, flOptions); }

HMQ EMWinCreateMsgQueue(HAB hab, LONG cmsg, PCSZ module, LONG line) {
  return CHECKED(WinCreateMsgQueue, hab, cmsg);
}

BOOL EMWinCancelShutdown(HMQ hmq, BOOL fCancelAlways, PCSZ module, LONG line) {
  return CHECKED(WinCancelShutdown, hmq, fCancelAlways);
}

BOOL EMWinDestroyMsgQueue(HMQ hmq, PCSZ module, LONG line) { return CHECKED(WinDestroyMsgQueue, hmq); }

MRESULT EMWinSendDlgItemMsg(HWND hwndDlg, ULONG idItem, ULONG msg, MPARAM mp1, MPARAM mp2, PCSZ module,
                            LONG line) {
  return CHECKED(WinSendDlgItemMsg, hwndDlg, idItem, msg, mp1, mp2);
}

HAB EMWinQueryAnchorBlock(HWND hwnd, PCSZ module, LONG line) { return CHECKED(WinQueryAnchorBlock, hwnd); }

BOOL EMWinQueryWindowProcess(HWND hwnd, PPID ppid, PTID ptid, PCSZ module, LONG line) {
  return CHECKED(WinQueryWindowProcess, hwnd, ppid, ptid);
}

HSWITCH EMWinCreateSwitchEntry(HAB hab, PSWCNTRL pswctl, PCSZ module, LONG line) {
  return CHECKED(WinCreateSwitchEntry, hab, pswctl);
}

ULONG EMWinChangeSwitchEntry(HSWITCH hswitch, PSWCNTRL pswctl, PCSZ module, LONG line) {
  return CHECKED(WinChangeSwitchEntry, hswitch, pswctl);
}

HINI EMPrfOpenProfile(HAB hab, PCSZ pszFileName, PCSZ module, LONG line) {
  return CHECKED(PrfOpenProfile, hab, pszFileName);
}

LONG EMPrfQueryProfileInt(HINI hini, PCSZ pszApp, PCSZ pszKey, LONG sDefault, PCSZ module, LONG line) {
  return CHECKED(PrfQueryProfileInt, hini, pszApp, pszKey, sDefault);
}

BOOL EMPrfWriteProfileString(HINI hini, PCSZ pszApp, PCSZ pszKey, PCSZ pszData, PCSZ module, LONG line) {
  return CHECKED(PrfWriteProfileString, hini, pszApp, pszKey, pszData);
}

BOOL EMPrfCloseProfile(HINI hini, PCSZ module, LONG line) { return CHECKED(PrfCloseProfile, hini); }

BOOL EMWinQueryWindowPos(HWND hwnd, PSWP pswp, PCSZ module, LONG line) {
  return CHECKED(WinQueryWindowPos, hwnd, pswp);
}

BOOL EMWinQueryDesktopWorkArea(HWND hwndDesktop, PRECTL prclWorkArea, PCSZ module, LONG line) {
  return CHECKED(WinQueryDesktopWorkArea, hwndDesktop, prclWorkArea);
}

BOOL EMWinSetWindowPos(HWND hwnd, HWND hwndInsertBehind, LONG x, LONG y, LONG cx, LONG cy, ULONG fl, PCSZ module,
                       LONG line) {
  return CHECKED(WinSetWindowPos, hwnd, hwndInsertBehind, x, y, cx, cy, fl);
}

}  // extern "C"
