// Module Pelorin: the main window's command routing, its actions, and the hooks
// where the viewer's own modules are called when the window is initialised and
// destroyed. The shared main window procedure (gpf/gpfapp.h) calls them.
#include "viewer/Pelorin.h"
#include "viewer/Profile.h"
#include "viewer/ViewFill.h"
#include "viewer/ViewFind.h"
#include "viewer/ViewLook.h"
#include "viewer/ViewPdf.h"
#include "viewer/ViewPrintTo.h"
#include "viewer/ViewStatus.h"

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
    case ID_STATUSLINE:
      ActionStatusLine(p);
      break;
    case ID_ACTIONFIND:
    case ID_ACTIONFINDNEXT:
    case ID_ACTIONFINDPREV:
    case ID_ACTIONCOPY:
    case ID_ACTIONSELECTALL:
    case ID_ACTIONGOTO:
    case ID_ACTIONNEXTPAGE:
    case ID_ACTIONPREVPAGE:
    case ID_ACTIONZOOMIN:
    case ID_ACTIONZOOMOUT:
    case ID_ACTIONZOOMRESET:
    case ID_ACTIONSHOWESC:
    case ID_ACTIONCPAUTO:
    case ID_ACTIONCP437:
    case ID_ACTIONCPUTF8:
    case ID_ACTIONCPLATIN1:
    case ID_ACTIONKEYSHELP:
    case ID_ACTIONHELP:
      ActionReading(p);
      break;
    case DID_CANCEL:
      // Escape stops a search, else a print job, whichever runs (the search first: it
      // is the quicker to start again); the DID_CANCEL of WM_CLOSE is left to end the
      // program.
      if (p->msg != WM_COMMAND) p->Flag &= ~GPF_FLAG_TAKEN;
      else if (!find_cancel()) ActionActionCancelPrint(p);
      break;
    case ID_ACTIONCANCELPRINT:
      ActionActionCancelPrint(p);
      break;
    case ID_ACTIONPDF:
      ActionActionPdf(p);
      break;
    case ID_ACTIONPRINTTO:
      ActionActionPrintTo(p);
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
  GpfMenuGray(hwndFrameMainWindow, ID_ACTIONPDF, TRUE);
  GpfMenuGray(hwndFrameMainWindow, ID_ACTIONPRINTTO, TRUE);
  view_print(p);
}

// The job lets go of its destination, says so, and enables the commands again; until
// it has, the status line says it is cancelling.
VOID ActionActionCancelPrint(PGPFPARMS p) {
  if (p->Notify != 0) return;
  if (print_cancel()) status_update();
}

// As for Save as PDF: disabled before the dialog, enabled again by printto_ask when
// no job starts, or by the job when it ends.
VOID ActionActionPrintTo(PGPFPARMS p) {
  if (p->Notify != 0) return;
  gray_job_commands(hwndFrameMainWindow, TRUE);
  printto_ask(p);
}

// The commands are disabled before the file dialog, so that a second press queued
// behind this one is dropped; view_pdf enables them again when no job starts, or the
// job does when it ends.
VOID ActionActionPdf(PGPFPARMS p) {
  if (p->Notify != 0) return;
  gray_job_commands(hwndFrameMainWindow, TRUE);
  view_pdf(p);
}

void gray_job_commands(HWND hwnd, BOOL fGray) {
  GpfMenuGray(hwnd, ID_ACTIONPRINT, fGray);
  GpfMenuGray(hwnd, ID_ACTIONPDF, fGray);
  GpfMenuGray(hwnd, ID_ACTIONPRINTTO, fGray);
  GpfMenuGray(hwnd, ID_ACTIONEXIT, fGray);
}

// Selected lines stay selected, to be copied; the status line follows the cursor and
// the view.
VOID ActionListBox(PGPFPARMS p) {
  if (p->Notify == LN_SELECT || p->Notify == LN_SCROLL) status_moved(p->Notify);
}

// The reader's notes: the report grew, or its text seems to be in another code page;
// and the print job's: it has come further, or stopped writing.
VOID ActionStatusLine(PGPFPARMS p) {
  if (p->Notify == SN_GROWN || p->Notify == SN_PRINTING) status_update();
  else if (p->Notify == SN_CODEPAGE) look_guessed_code_page(static_cast<ULONG>(LONGFROMMP(p->mp2)));
}

// WM_INITDLG answers FALSE, so the kit gives the focus to the report list.
// The list's look comes first, so that no line shows with its markers as blanks.
VOID WmInitWndMainWindow(PGPFPARMS p) {
  p->mresult = nullptr;
  look_open(p);
  view_fill(p);
  view_title(p);
  prof_make_siz_pos(p);
  find_open(p);
  status_update();
}

VOID WmDestroyMainWindow(PGPFPARMS p) {
  p->mresult = nullptr;
  prof_save_siz_pos(p);
  look_save(p);
}
