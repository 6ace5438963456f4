// The default window procedure of the generated windows: finishes a window's
// initialisation (help, default button, colours), keeps its controls in proportion,
// gives it dialog keys, frees its record at the end, and answers the help manager.
#include <cstdlib>

#include "gpf/internal/shell.h"

namespace {

constexpr ULONG kKeysHelpPanel = 9999;
constexpr USHORT kHelpContextMenu = 0xFFFD;  // HLPM_MENU in the message's 16-bit field

// A colour from the window's own presentation parameters: the RGB one, then the index
// one, each replacing what came before.
LONG window_colour(HWND hwnd, LONG fallback, ULONG idRgb, ULONG idIndex) {
  LONG colour = fallback, value = 0;
  if (WinQueryPresParam(hwnd, idRgb, 0, nullptr, sizeof value, &value, QPF_NOINHERIT)) colour = value;
  if (WinQueryPresParam(hwnd, idIndex, 0, nullptr, sizeof value, &value, QPF_NOINHERIT)) colour = value;
  return colour;
}

MRESULT init_dialog(PGPFPARMS p, HWND hwnd, MPARAM mp2) {
  p->pCrtParms = PVOIDFROMMP(mp2);
  if (HWND help = gpf::help_instance()) WinAssociateHelpInstance(help, GpfGetHwndFrame(hwnd));
  p->hwndDefaultBtn = GpfQueryDefaultButton(hwnd);
  p->BgColor = window_colour(hwnd, SYSCLR_WINDOW, PP_BACKGROUNDCOLOR, PP_BACKGROUNDCOLORINDEX);
  p->FgColor = window_colour(hwnd, SYSCLR_WINDOWTEXT, PP_FOREGROUNDCOLOR, PP_FOREGROUNDCOLORINDEX);
  return p->mresult;
}

MRESULT destroy_record(PGPFPARMS p, HWND hwnd) {
  GpfDestroyTemplate(hwnd);
  WinSetWindowPtr(hwnd, QWL_USER, nullptr);
  std::free(p);
  return nullptr;
}

MRESULT help_error(HWND hwnd, MPARAM mp1) {
  if (LONGFROMMP(mp1) == static_cast<LONG>(HMERR_NO_MEMORY)) {
    WinMessageBox(HWND_DESKTOP, hwnd, "Help Terminated Due to Error", "Help Error", 1, MB_OK | MB_MOVEABLE);
    gpf::end_help_instance();
  }
  return nullptr;
}

// The help manager found no subtable entry for what help was asked about: try the
// item's own panel, then (for a menu item) the frame's, and last the general panel;
// for anything else, the chain of the window with the focus.
MRESULT help_subitem_not_found(HWND hwnd, MPARAM mp1, MPARAM mp2) {
  USHORT frameId = WinQueryWindowUShort(GpfGetHwndFrame(hwnd), QWS_ID);
  USHORT topic = SHORT1FROMMP(mp2);
  if (SHORT1FROMMP(mp1) == kHelpContextMenu) {
    if (!gpf::show_help_panel(topic) && !gpf::show_help_panel(frameId)) gpf::show_help_panel(gpf::kGeneralHelpPanel);
  } else if (!gpf::show_help_panel(topic)) {
    GpfDisplayHelp(WinQueryFocus(HWND_DESKTOP));
  }
  return MRFROMLONG(TRUE);
}

// The window, control or menu item that a message concerns, for status hints.
ULONG information_id(HWND hwnd, ULONG msg, MPARAM mp1) {
  switch (msg) {
    case WM_CONTROLPOINTER:
    case WM_MENUSELECT:
    case WM_MENUEND:
      return SHORT1FROMMP(mp1);
    case WM_CHAR:
      return WinQueryWindowUShort(WinQueryFocus(HWND_DESKTOP), QWS_ID);
    default:
      return WinQueryWindowUShort(hwnd, QWS_ID);
  }
}

bool reports_information(ULONG msg) {
  switch (msg) {
    case WM_PAINT:
    case WM_MOUSEMOVE:
    case WM_CONTROLPOINTER:
    case WM_MENUSELECT:
    case WM_MENUEND:
    case WM_CHAR:
      return true;
    default:
      return false;
  }
}

}  // namespace

extern "C" MRESULT GpfDefWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  auto *p = static_cast<PGPFPARMS>(WinQueryWindowPtr(hwnd, QWL_USER));
  if (!p) return WinDefWindowProc(hwnd, msg, mp1, mp2);
  if (reports_information(msg)) GpfSendMsgInformation(p, information_id(hwnd, msg, mp1));

  switch (msg) {
    case WM_INITDLG:
      return init_dialog(p, hwnd, mp2);
    case WM_DESTROY:
      return destroy_record(p, hwnd);
    case WM_ERASEBACKGROUND:
      return MRFROMLONG(FALSE);  // the window paints its own background
    case WM_SIZE:
      if (p->Options & GPF_OPT_ADJUSTSIZE) GpfAdjustControlSize(hwnd, mp1, mp2);
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
    case WM_CHAR:
      p->mresult = GpfSetTabulation(hwnd, msg, mp1, mp2);
      return p->mresult;
    case HM_ERROR:
      return help_error(hwnd, mp1);
    case HM_HELPSUBITEM_NOT_FOUND:
      return help_subitem_not_found(hwnd, mp1, mp2);
    case HM_QUERY_KEYS_HELP:
      return MRFROMLONG(kKeysHelpPanel);
    case HM_EXT_HELP_UNDEFINED:
      gpf::show_help_panel(gpf::kGeneralHelpPanel);
      return nullptr;
    default:
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}
