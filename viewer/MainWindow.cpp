// Module Pelorin: the main window's command routing, its actions, and the hooks
// where the viewer's own modules are called when the window is initialised and
// destroyed. The shared main window procedure (gpf/gpfapp.h) calls them.
#include "viewer/Pelorin.h"
#include "viewer/Profile.h"
#include "viewer/ViewFill.h"

// Called with the command marked as taken; a command without an action is not.
VOID CommandMainWindow(PGPFPARMS p) {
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
