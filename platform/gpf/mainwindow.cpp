// The main window's procedure in the generated pattern, shared by both programs: one
// GPFPARMS record per window, each message loaded into it and routed: commands to
// the program's CommandMainWindow, the window's initialisation and destruction to
// the program's hooks, everything else to the shared default procedure.
#include <cstdlib>

#include "gpf/internal/shell.h"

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

// Hands the record's Command to the program's routing; true when an action took it.
bool CallCommandMainWindow(PGPFPARMS p) {
  p->Flag |= GPF_FLAG_TAKEN;
  p->hwndControl = WinWindowFromID(p->hwnd, p->Command);
  gpf::application().pfnCommandMainWindow(p);
  return (p->Flag & GPF_FLAG_TAKEN) != 0;
}

bool Route(PGPFPARMS p, USHORT command, USHORT notify) {
  p->Command = command;
  p->Notify = notify;
  return CallCommandMainWindow(p);
}

void Hook(PFNGPFHANDLER hook, PGPFPARMS p) {
  if (hook) hook(p);
}

}  // namespace

extern "C" {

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
  const GPFAPPLICATION &app = gpf::application();
  switch (p->msg) {
    case WM_CREATE:
      p->Options |= GPF_OPT_ADJUSTSIZE;
      *app.phwndMainWindow = p->hwnd;
      *app.phwndFrameMainWindow = GpfGetHwndFrame(p->hwnd);
      p->hmod = *app.phmod;
      p->hab = *app.phabMainTask;
      return nullptr;
    case WM_INITDLG:
      DefaultProcessing(p);
      Hook(app.pfnWmInitWndMainWindow, p);
      return p->mresult;
    case WM_DESTROY:
      Hook(app.pfnWmDestroyMainWindow, p);
      *app.phwndFrameMainWindow = 0;
      *app.phwndMainWindow = 0;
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
      if (p->Command != FID_VERTSCROLL && p->Command != FID_HORZSCROLL) CallCommandMainWindow(p);
      return p->mresult;
    case WM_CLOSE:
      if (!Route(p, DID_CANCEL, 0)) WinPostMsg(p->hwnd, WM_QUIT, nullptr, nullptr);
      return p->mresult;
    default:
      return DefaultProcessing(p);
  }
}

}  // extern "C"
