// The kit's basic operations: its level, thread registration and asynchronous
// procedures, frame lookup, title bar text, menu graying and the message-information
// service.
#include "gpf/gpf.h"

namespace {

constexpr SHORT kKitLevel = 2;
constexpr const char *kProcessAtomName = "GpfAtomProcess";

ULONG process_atom() {
  static const ULONG atom = WinAddAtom(WinQuerySystemAtomTable(), kProcessAtomName);
  return atom;
}

// Runs the procedures that GpfExecAsyncProc posted to this thread's queue.
BOOL EXPENTRY kit_input_hook(HAB, PQMSG pqmsg, ULONG) {
  if (pqmsg->msg != process_atom() || pqmsg->hwnd != 0) return FALSE;
  auto proc = reinterpret_cast<PFNGPFPROC>(pqmsg->mp1);
  if (proc) proc(pqmsg->mp2);
  return TRUE;
}

}  // namespace

extern "C" {

SHORT GpfP2CLevel(VOID) { return kKitLevel; }

BOOL GpfInitThread(HAB hab, HMQ hmq) {
  process_atom();
  return WinSetHook(hab, hmq, HK_INPUT, kit_input_hook, 0);
}

BOOL GpfExecAsyncProc(PFNGPFPROC pfn, PVOID arg, HMQ hmq) {
  if (!pfn) return FALSE;
  if (hmq == 0 || hmq == WinQueryQueueHandle(0)) {
    pfn(arg);
    return TRUE;
  }
  return WinPostQueueMsg(hmq, process_atom(), reinterpret_cast<MPARAM>(pfn), arg);
}

HWND GpfGetHwndFrame(HWND hwnd) {
  if (WinQueryWindowUShort(hwnd, QWS_ID) == FID_CLIENT) return WinQueryWindow(hwnd, QW_PARENT);
  return hwnd;
}

BOOL GpfSetTextTitleBar(HWND hwnd, PCSZ pszText) { return WinSetWindowText(GpfGetHwndFrame(hwnd), pszText); }

BOOL GpfMenuGray(HWND hwnd, ULONG id, BOOL fGray) {
  HWND menu = WinWindowFromID(GpfGetHwndFrame(hwnd), FID_MENU);
  if (!menu) return FALSE;
  return LONGFROMMR(WinSendMsg(menu, MM_SETITEMATTR, MPFROM2SHORT(id, TRUE),
                               MPFROM2SHORT(MIA_DISABLED, fGray ? MIA_DISABLED : 0))) != 0;
}

// Windows that ask for status hints (GPF_OPT_MSGINFO) have the id of the window,
// control or menu item last concerned kept in their record's ShortMsgId, where their
// status line reads it.
VOID GpfSendMsgInformation(PGPFPARMS pGpfParms, ULONG id) {
  if (!pGpfParms || !(pGpfParms->Options & GPF_OPT_MSGINFO)) return;
  pGpfParms->ShortMsgId = static_cast<SHORT>(id);
}

}  // extern "C"
