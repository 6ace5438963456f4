// Windows made from window templates: the frame with its menu, accelerator table and
// icon, then the controls in template order, placed from dialog units, and the
// dialog window's WM_INITDLG once everything is in place.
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
