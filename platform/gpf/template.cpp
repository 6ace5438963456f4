// Windows made from window templates: the frame with its menu, accelerator table and
// icon, then the controls in template order, placed from dialog units, and the
// dialog window's WM_INITDLG once everything is in place.
#include <algorithm>
#include <vector>

#include "gpf/gpf.h"
#include "pm/pmres.h"

namespace {

// The frame's menu, accelerator table and icon: the resources with the template's
// id, those that the program has.
void attach_frame_resources(HWND frame, HMODULE hmod, ULONG id) {
  if (PmFindResource(hmod, RT_MENU, id)) WinLoadMenu(frame, hmod, id);
  if (PmFindResource(hmod, RT_ACCELTABLE, id)) {
    HAB hab = WinQueryAnchorBlock(frame);
    WinSetAccelTable(hab, WinLoadAccelTable(hab, hmod, id), frame);
  }
  if (HPOINTER icon = PmFindResource(hmod, RT_POINTER, id) ? WinLoadPointer(HWND_DESKTOP, hmod, id) : 0)
    WinSendMsg(frame, WM_SETICON, MPFROMLONG(icon), nullptr);
}

// A template gives the frame's outer size on the old desktop: sizing border, title
// bar and menu bar included. Here the window manager draws the border and title bar
// outside the frame, and the menu bar has a height of its own, so the frame is made
// from the client area that the template leaves (in dialog units, with the old
// desktop's frame controls: a sizing border of 2, a title bar and a menu bar of 9
// each) plus this menu bar and the program's own frame controls (the frame's visible
// children besides the client, each at its own height). The client's controls then
// fill it as the template says. A template names its frame controls before the
// client, so that the client is laid out with them in place.
struct PixelSize {
  LONG cx, cy;
};

PixelSize frame_size(const DLGTEMPLATE &t, bool has_menu) {
  const DLGTITEM &frame = t.aItems[0];
  LONG border = (frame.flStyle & FS_SIZEBORDER) ? 2 : (frame.flStyle & (FS_BORDER | FS_DLGBORDER)) ? 1 : 0;
  LONG title = (frame.flCreateFlags & FCF_TITLEBAR) ? 9 : 0;
  LONG menu = has_menu ? 9 : 0;
  LONG client_cx = std::max<LONG>(frame.cx - 2 * border, 0);
  LONG client_cy = std::max<LONG>(frame.cy - 2 * border - title - menu, 0);
  POINTL client{client_cx, client_cy};
  WinMapDlgPoints(HWND_DESKTOP, &client, 1, TRUE);
  LONG bars = 0;
  for (ULONG i = 1; i < t.cItems; ++i) {
    const DLGTITEM &item = t.aItems[i];
    if (item.iParent != 0 || item.id == FID_CLIENT || !(item.flStyle & WS_VISIBLE)) continue;
    POINTL bar{0, item.cy};
    WinMapDlgPoints(HWND_DESKTOP, &bar, 1, TRUE);
    bars += bar.y;
  }
  return {client.x, client.y + bars + (has_menu ? WinQuerySysValue(HWND_DESKTOP, SV_CYMENU) : 0)};
}

// The first control with WS_TABSTOP among the dialog window's descendants, in
// template order.
HWND first_tab_item(const DLGTEMPLATE &t, const std::vector<HWND> &windows, HWND dialog) {
  for (ULONG i = 1; i < t.cItems; ++i) {
    if (!(t.aItems[i].flStyle & WS_TABSTOP)) continue;
    for (HWND w = windows[i]; w; w = WinQueryWindow(w, QW_PARENT))
      if (w == dialog) return windows[i];
  }
  return 0;
}

}  // namespace

extern "C" {

HWND GpfCreateTemplate(ULONG idTemplate, HMODULE hmod, HWND hwndParent, HWND hwndOwner, PVOID pCrtParms,
                       ULONG ulReserved1, ULONG ulReserved2) {
  (void)ulReserved1;
  (void)ulReserved2;
  auto *t = static_cast<const DLGTEMPLATE *>(PmFindResource(hmod, RT_DIALOG, idTemplate));
  if (!t || t->cItems == 0 || t->aItems[0].iParent != -1) return 0;

  // The frame starts hidden whatever its template says; the program shows it.
  DLGTITEM frameItem = t->aItems[0];
  frameItem.flStyle &= ~WS_VISIBLE;
  FRAMECDATA fcd{sizeof(FRAMECDATA), frameItem.flCreateFlags, hmod, static_cast<USHORT>(idTemplate)};
  HWND frame = PmCreateDlgItem(&frameItem, hwndParent, hwndOwner, &fcd);
  if (!frame) return 0;
  PixelSize size = frame_size(*t, PmFindResource(hmod, RT_MENU, idTemplate) != nullptr);
  WinSetWindowPos(frame, 0, 0, 0, size.cx, size.cy, SWP_SIZE);
  attach_frame_resources(frame, hmod, idTemplate);

  std::vector<HWND> windows(t->cItems, 0);
  windows[0] = frame;
  for (ULONG i = 1; i < t->cItems; ++i) {
    const DLGTITEM &item = t->aItems[i];
    HWND parent = item.iParent >= 0 && static_cast<ULONG>(item.iParent) < i ? windows[item.iParent] : 0;
    windows[i] = parent ? PmCreateDlgItem(&item, parent, parent, nullptr) : 0;
    if (!windows[i]) {
      WinDestroyWindow(frame);
      return 0;
    }
    // The frame sizes a control of its own (the client) at once, before the
    // control's children exist, so that they keep their template places.
    if (parent == frame) WinSendMsg(frame, WM_UPDATEFRAME, nullptr, nullptr);
  }

  HWND client = WinWindowFromID(frame, FID_CLIENT);
  HWND dialog = client ? client : frame;
  if (!WinSendMsg(dialog, WM_INITDLG, nullptr, pCrtParms))
    if (HWND first = first_tab_item(*t, windows, dialog)) WinSetFocus(HWND_DESKTOP, first);
  return frame;
}

// The kit keeps nothing of its own per window: the frame owns its menu, accelerator
// table and icon, and templates are compiled into the program.
VOID GpfDestroyTemplate(HWND hwnd) { (void)hwnd; }

}  // extern "C"
