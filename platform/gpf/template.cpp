// Windows made from window templates: the frame with its menu, accelerator table and
// icon, then the controls in template order, placed from dialog units, and the
// dialog window's WM_INITDLG once everything is in place.
#include <algorithm>
#include <cstring>
#include <vector>

#include "gpf/gpf.h"
#include "pm/pmres.h"

namespace {

// Dialog units: a quarter of the default font's average character width (rounded
// up to even) across, an eighth of its maximum baseline extent (rounded up to a
// multiple of 4) upwards.
struct DialogUnits {
  LONG cxChar, cyChar;
  LONG x(LONG du) const { return du * cxChar / 4; }
  LONG y(LONG du) const { return du * cyChar / 8; }
};

DialogUnits dialog_units() {
  LONG cx = WinQuerySysValue(HWND_DESKTOP, SV_CXDEFAULTCHAR);
  LONG cy = WinQuerySysValue(HWND_DESKTOP, SV_CYDEFAULTCHAR);
  return {(cx + 1) / 2 * 2, (cy + 3) / 4 * 4};
}

// The packed PRESPARAMS block of a template item: a colour index as a LONG, a text
// (a font name) with its NUL.
std::vector<LONG> pres_params_block(const DLGTITEM &item) {
  std::vector<BYTE> bytes;
  for (ULONG i = 0; i < item.cPresParams; ++i) {
    const PMRESPRESPARAM &pp = item.aPresParams[i];
    ULONG cb = pp.pszValue ? static_cast<ULONG>(std::strlen(pp.pszValue) + 1) : sizeof(LONG);
    size_t at = bytes.size();
    bytes.resize(at + 8 + cb);
    std::memcpy(&bytes[at], &pp.id, 4);
    std::memcpy(&bytes[at + 4], &cb, 4);
    std::memcpy(&bytes[at + 8], pp.pszValue ? static_cast<const void *>(pp.pszValue) : &pp.lValue, cb);
  }
  ULONG cb = static_cast<ULONG>(bytes.size());
  std::vector<LONG> block(1 + (cb + sizeof(LONG) - 1) / sizeof(LONG), 0);  // LONG-aligned
  std::memcpy(block.data(), &cb, 4);
  if (cb) std::memcpy(block.data() + 1, bytes.data(), cb);
  return block;
}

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

HWND create_item(const DLGTITEM &item, HWND parent, HWND owner, const DialogUnits &du, PVOID ctlData) {
  std::vector<LONG> pp = pres_params_block(item);
  return WinCreateWindow(parent, item.pszClass, item.pszText, item.flStyle, du.x(item.x), du.y(item.y), du.x(item.cx),
                         du.y(item.cy), owner, HWND_BOTTOM, item.id, ctlData, item.cPresParams ? pp.data() : nullptr);
}

// A template gives the frame's outer size on the old desktop: sizing border, title
// bar and menu bar included. Here the window manager draws the border and title bar
// outside the frame, and the menu bar has a height of its own, so the frame is made
// from the client area that the template leaves (in dialog units, with the old
// desktop's frame controls: a sizing border of 2, a title bar and a menu bar of 9
// each) plus this menu bar. The client's controls then fill it as the template says.
struct PixelSize {
  LONG cx, cy;
};

PixelSize frame_size(const DLGTITEM &frame, bool has_menu, const DialogUnits &du) {
  LONG border = (frame.flStyle & FS_SIZEBORDER) ? 2 : (frame.flStyle & (FS_BORDER | FS_DLGBORDER)) ? 1 : 0;
  LONG title = (frame.flCreateFlags & FCF_TITLEBAR) ? 9 : 0;
  LONG menu = has_menu ? 9 : 0;
  LONG client_cx = std::max<LONG>(frame.cx - 2 * border, 0);
  LONG client_cy = std::max<LONG>(frame.cy - 2 * border - title - menu, 0);
  return {du.x(client_cx), du.y(client_cy) + (has_menu ? WinQuerySysValue(HWND_DESKTOP, SV_CYMENU) : 0)};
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
  const DialogUnits du = dialog_units();

  // The frame starts hidden whatever its template says; the program shows it.
  DLGTITEM frameItem = t->aItems[0];
  frameItem.flStyle &= ~WS_VISIBLE;
  FRAMECDATA fcd{sizeof(FRAMECDATA), frameItem.flCreateFlags, hmod, static_cast<USHORT>(idTemplate)};
  HWND frame = create_item(frameItem, hwndParent, hwndOwner, du, &fcd);
  if (!frame) return 0;
  PixelSize size = frame_size(frameItem, PmFindResource(hmod, RT_MENU, idTemplate) != nullptr, du);
  WinSetWindowPos(frame, 0, 0, 0, size.cx, size.cy, SWP_SIZE);
  attach_frame_resources(frame, hmod, idTemplate);

  std::vector<HWND> windows(t->cItems, 0);
  windows[0] = frame;
  for (ULONG i = 1; i < t->cItems; ++i) {
    const DLGTITEM &item = t->aItems[i];
    HWND parent = item.iParent >= 0 && static_cast<ULONG>(item.iParent) < i ? windows[item.iParent] : 0;
    windows[i] = parent ? create_item(item, parent, parent, du, nullptr) : 0;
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
