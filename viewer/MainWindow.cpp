// Module Pelorin: the main window. Its procedure keeps one GPFPARMS record per
// window, loads each message into it and routes it: commands to their actions, the
// window's initialisation and destruction to the hooks where the program's own
// modules are called, and everything else to the shared default procedure.
#include <cstdlib>

#include "gpf/gpfshell.h"
#include "viewer/Pelorin.h"
#include "viewer/Profile.h"
#include "viewer/ViewFill.h"

namespace {

// The record's fields that a message sent while another is handled would overwrite.
struct SavedFields {
  USHORT msg;
  MPARAM mp1, mp2;
  MRESULT mresult;
  USHORT Command, Notify;
  HWND hwndControl;
  LONG VsComponentId;
};

SavedFields save_fields(const GPFPARMS &p) {
  return {p.msg, p.mp1, p.mp2, p.mresult, p.Command, p.Notify, p.hwndControl, p.VsComponentId};
}

void restore_fields(GPFPARMS &p, const SavedFields &s) {
  p.msg = s.msg;
  p.mp1 = s.mp1;
  p.mp2 = s.mp2;
  p.mresult = s.mresult;
  p.Command = s.Command;
  p.Notify = s.Notify;
  p.hwndControl = s.hwndControl;
  p.VsComponentId = s.VsComponentId;
}

PGPFPARMS record_of(HWND hwnd) { return static_cast<PGPFPARMS>(WinQueryWindowPtr(hwnd, QWL_USER)); }

MRESULT DefaultProcessing(PGPFPARMS p) { return GpfDefWindowProc(p->hwnd, p->msg, p->mp1, p->mp2); }

// Routes a command or control notification; true when an action took it.
bool Route(PGPFPARMS p, USHORT command, USHORT notify) {
  p->Command = command;
  p->Notify = notify;
  CommandMainWindow(p);
  return (p->Flag & GPF_FLAG_TAKEN) != 0;
}

}  // namespace

MRESULT EXPENTRY fnwpMainWindow(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  PGPFPARMS p = record_of(hwnd);
  if (!p && msg == WM_CREATE) {
    p = static_cast<PGPFPARMS>(std::calloc(1, sizeof(GPFPARMS)));  // freed by GpfDefWindowProc
    if (p) {
      WinSetWindowPtr(hwnd, QWL_USER, p);
      p->cb = sizeof(GPFPARMS);
    }
  }
  if (!p) return GpfDefWindowProc(hwnd, msg, mp1, mp2);

  const SavedFields outer = save_fields(*p);
  p->hwnd = hwnd;
  p->msg = static_cast<USHORT>(msg);
  p->mp1 = mp1;
  p->mp2 = mp2;
  p->mresult = nullptr;
  p->Command = 0;
  p->Notify = 0;
  MRESULT result = ProcessMainWindow(p);
  if (record_of(hwnd)) restore_fields(*p, outer);  // gone after WM_DESTROY
  return result;
}

MRESULT ProcessMainWindow(PGPFPARMS p) {
  switch (p->msg) {
    case WM_CREATE:
      p->Options |= GPF_OPT_ADJUSTSIZE;
      hwndMainWindow = p->hwnd;
      hwndFrameMainWindow = GpfGetHwndFrame(p->hwnd);
      p->hmod = hmodPelorin;
      p->hab = habMainTask;
      return nullptr;
    case WM_INITDLG:
      DefaultProcessing(p);
      WmInitWndMainWindow(p);
      return p->mresult;
    case WM_DESTROY:
      WmDestroyMainWindow(p);
      hwndFrameMainWindow = 0;
      hwndMainWindow = 0;
      return DefaultProcessing(p);
    case WM_PAINT:
      p->hps = WinBeginPaint(p->hwnd, p->hpsBeginPaint, &p->rcl);
      WinFillRect(p->hps, &p->rcl, p->BgColor);
      WinEndPaint(p->hps);
      return DefaultProcessing(p);
    case WM_COMMAND:
    case WM_SYSCOMMAND:
    case WM_HELP:
      return Route(p, SHORT1FROMMP(p->mp1), 0) ? p->mresult : DefaultProcessing(p);
    case WM_CONTROL:
      Route(p, SHORT1FROMMP(p->mp1), SHORT2FROMMP(p->mp1));
      return p->mresult;
    case WM_VSCROLL:
    case WM_HSCROLL:
      p->Command = SHORT1FROMMP(p->mp1);
      p->Notify = SHORT2FROMMP(p->mp2);
      if (p->Command != FID_VERTSCROLL && p->Command != FID_HORZSCROLL) CommandMainWindow(p);
      return p->mresult;
    case WM_CLOSE:
      if (!Route(p, DID_CANCEL, 0)) WinPostMsg(p->hwnd, WM_QUIT, nullptr, nullptr);
      return p->mresult;
    default:
      return DefaultProcessing(p);
  }
}

VOID CommandMainWindow(PGPFPARMS p) {
  p->Flag |= GPF_FLAG_TAKEN;
  p->hwndControl = WinWindowFromID(p->hwnd, p->Command);
  switch (p->Command) {
    case ID_REPORTLIST:
      ActionListBox(p);
      break;
    case ID_ACTIONEXIT:
      ActionActionExit(p);
      break;
    case ID_ACTIONPRINT:
      ActionActionPrint(p);
      break;
    default:
      p->Flag &= ~GPF_FLAG_TAKEN;
      break;
  }
}

VOID ActionActionExit(PGPFPARMS p) {
  if (p->Notify == 0) WinPostMsg(hwndMainWindow, WM_QUIT, nullptr, nullptr);
}

// Both commands stay disabled while the job runs; the job enables them again.
VOID ActionActionPrint(PGPFPARMS p) {
  if (p->Notify != 0) return;
  GpfMenuGray(hwndFrameMainWindow, ID_ACTIONPRINT, TRUE);
  GpfMenuGray(hwndFrameMainWindow, ID_ACTIONEXIT, TRUE);
  view_print(p);
}

// No report line stays selected. The deselection notifies again, finds no selection
// and does nothing.
VOID ActionListBox(PGPFPARMS p) {
  if (p->Notify != LN_SELECT) return;
  SHORT ItemID = static_cast<SHORT>(
      LONGFROMMR(WinSendDlgItemMsg(hwndMainWindow, ID_REPORTLIST, LM_QUERYSELECTION, MPFROMLONG(LIT_FIRST), nullptr)));
  if (ItemID != LIT_NONE && ItemID != LIT_ERROR)
    WinSendDlgItemMsg(hwndMainWindow, ID_REPORTLIST, LM_SELECTITEM, MPFROMLONG(ItemID), MPFROMLONG(FALSE));
}

// WM_INITDLG answers FALSE, so the kit gives the focus to the report list.
VOID WmInitWndMainWindow(PGPFPARMS p) {
  p->mresult = nullptr;
  view_fill(p);
  view_title(p);
  prof_make_siz_pos(p);
}

VOID WmDestroyMainWindow(PGPFPARMS p) {
  p->mresult = nullptr;
  prof_save_siz_pos(p);
}
