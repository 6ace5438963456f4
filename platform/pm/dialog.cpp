// Dialogs: frames made from window templates whose procedure is the program's dialog
// procedure, run modelessly (WinLoadDlg) or modally (WinProcessDlg, WinDlgBox), and
// the dialog keys of WinDefDlgProc: Tab and Backtab through the tab stops, the arrows
// within a group, Enter presses the default button, Escape cancels, and a mnemonic
// (the letter behind "~" in a control's text) presses or focuses its control.
// Controls are taken in z-order, which is template order.
#include <cctype>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "pm/internal/controls.h"
#include "pm/internal/core.h"
#include "pm/pmres.h"

namespace pm {
namespace {

struct DialogRun {
  bool dismissed = false;
  ULONG result = DID_ERROR;
};

std::mutex g_dialog_lock;
std::map<HWND, DialogRun> g_dialogs;  // every dialog made by WinLoadDlg, until destroyed

// ---- template items ----

// Dialog units: a quarter of the default font's average character width (rounded up
// to even) across, an eighth of its maximum baseline extent (rounded up to a multiple
// of 4) upwards.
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

// ---- dialog keys ----

std::vector<HWND> children_of(HWND hwnd) {
  std::vector<HWND> out;
  for (HWND c = WinQueryWindow(hwnd, QW_TOP); c; c = WinQueryWindow(c, QW_NEXT)) out.push_back(c);
  return out;
}

ULONG style_of(HWND hwnd) { return WinQueryWindowULong(hwnd, QWL_STYLE); }

bool can_take_focus(HWND hwnd) {
  ULONG style = style_of(hwnd);
  return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

// Index of the child that has the focus or holds it, or -1.
int focus_index(const std::vector<HWND> &children) {
  for (HWND f = WinQueryFocus(HWND_DESKTOP); f; f = WinQueryWindow(f, QW_PARENT))
    for (size_t i = 0; i < children.size(); ++i)
      if (children[i] == f) return static_cast<int>(i);
  return -1;
}

// Moves the focus from the current child by step (+1 or -1) to the next child that
// passes the test, wrapping round; true when the focus moved.
template <typename Eligible>
bool move_focus(const std::vector<HWND> &children, int step, Eligible eligible) {
  int n = static_cast<int>(children.size());
  int at = focus_index(children);
  if (at < 0) at = step > 0 ? -1 : n;
  for (int k = 1; k <= n; ++k) {
    int i = ((at + step * k) % n + n) % n;
    if (can_take_focus(children[i]) && eligible(i)) return i != at ? WinSetFocus(HWND_DESKTOP, children[i]) : false;
  }
  return false;
}

// The group of child i: from the nearest WS_GROUP child at or before it up to the
// next one.
std::pair<int, int> group_of(const std::vector<HWND> &children, int i) {
  int first = i, last = i;
  while (first > 0 && !(style_of(children[first]) & WS_GROUP)) --first;
  while (last + 1 < static_cast<int>(children.size()) && !(style_of(children[last + 1]) & WS_GROUP)) ++last;
  return {first, last};
}

bool arrow_in_group(const std::vector<HWND> &children, int step) {
  int at = focus_index(children);
  if (at < 0) return false;
  // Not a structured binding: clang 14 (the fuzz build) cannot capture one.
  const std::pair<int, int> group = group_of(children, at);
  return move_focus(children, step, [=](int i) { return i >= group.first && i <= group.second; });
}

bool has_mnemonic(HWND hwnd, UCHAR key) {
  char text[256];
  WinQueryWindowText(hwnd, sizeof text, text);
  const char *tilde = std::strchr(text, '~');
  return tilde && tilde[1] && std::toupper(static_cast<UCHAR>(tilde[1])) == std::toupper(key);
}

bool mnemonic(const std::vector<HWND> &children, UCHAR key) {
  for (HWND c : children) {
    if (!can_take_focus(c) || !has_mnemonic(c, key)) continue;
    if (LONGFROMMR(WinSendMsg(c, WM_QUERYDLGCODE, nullptr, nullptr)) & DLGC_BUTTON)
      WinSendMsg(c, BM_CLICK, nullptr, nullptr);
    else
      WinSetFocus(HWND_DESKTOP, c);
    return true;
  }
  return false;
}

HWND default_button(const std::vector<HWND> &children) {
  for (HWND c : children)
    if (LONGFROMMR(WinSendMsg(c, WM_QUERYDLGCODE, nullptr, nullptr)) & DLGC_DEFAULT) return c;
  return 0;
}

bool dialog_key(HWND hwnd, MPARAM mp1, MPARAM mp2) {
  USHORT fs = SHORT1FROMMP(mp1);
  if (fs & KC_KEYUP) return false;
  std::vector<HWND> children = children_of(hwnd);
  if (fs & KC_VIRTUALKEY) {
    switch (SHORT2FROMMP(mp2)) {
      case VK_ESC:
        return WinPostMsg(hwnd, WM_COMMAND, MPFROMSHORT(DID_CANCEL), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
      case VK_ENTER:
      case VK_NEWLINE: {
        HWND button = default_button(children);
        return button && WinSendMsg(button, BM_CLICK, nullptr, nullptr);
      }
      case VK_TAB:
        return move_focus(children, +1, [&](int i) { return (style_of(children[i]) & WS_TABSTOP) != 0; });
      case VK_BACKTAB:
        return move_focus(children, -1, [&](int i) { return (style_of(children[i]) & WS_TABSTOP) != 0; });
      case VK_DOWN:
      case VK_RIGHT:
        return arrow_in_group(children, +1);
      case VK_UP:
      case VK_LEFT:
        return arrow_in_group(children, -1);
      default:
        break;
    }
  }
  if ((fs & KC_CHAR) && !(fs & KC_CTRL)) return mnemonic(children, CHAR1FROMMP(mp2));
  return false;
}

// Caller holds g_dialog_lock.
DialogRun *run_of(HWND hwnd) {
  auto it = g_dialogs.find(hwnd);
  return it == g_dialogs.end() ? nullptr : &it->second;
}

void forget_dialog(HWND hwnd) {
  std::lock_guard<std::mutex> g(g_dialog_lock);
  g_dialogs.erase(hwnd);
}

}  // namespace
}  // namespace pm

using namespace pm;

extern "C" {

HWND PmCreateDlgItem(const DLGTITEM *pItem, HWND hwndParent, HWND hwndOwner, PVOID pCtlData) {
  if (!pItem) {
    set_last_error(PMERR_INVALID_PARAMETER);
    return 0;
  }
  const DialogUnits du = dialog_units();
  std::vector<LONG> pp = pres_params_block(*pItem);
  return WinCreateWindow(hwndParent, pItem->pszClass, pItem->pszText, pItem->flStyle, du.x(pItem->x), du.y(pItem->y),
                         du.x(pItem->cx), du.y(pItem->cy), hwndOwner, HWND_BOTTOM, pItem->id, pCtlData,
                         pItem->cPresParams ? pp.data() : nullptr);
}

BOOL WinMapDlgPoints(HWND hwndDlg, PPOINTL prgwptl, ULONG cwpt, BOOL fCalcWindowCoords) {
  (void)hwndDlg;
  if (!prgwptl && cwpt) {
    set_last_error(PMERR_INVALID_PARAMETER);
    return FALSE;
  }
  const DialogUnits du = dialog_units();
  for (ULONG i = 0; i < cwpt; ++i) {
    POINTL &p = prgwptl[i];
    if (fCalcWindowCoords) {
      p.x = du.x(p.x);
      p.y = du.y(p.y);
    } else {
      p.x = p.x * 4 / du.cxChar;
      p.y = p.y * 8 / du.cyChar;
    }
  }
  return TRUE;
}

HWND WinLoadDlg(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, ULONG idDlg, PVOID pCreateParams) {
  auto *t = static_cast<const DLGTEMPLATE *>(PmFindResource(hmod, RT_DIALOG, idDlg));
  if (!t || t->cItems == 0 || t->aItems[0].iParent != -1) {
    set_last_error(PMERR_DLG_NOT_FOUND);
    return 0;
  }
  // Built hidden, shown when it is complete and initialised.
  DLGTITEM frameItem = t->aItems[0];
  const bool visible = frameItem.flStyle & WS_VISIBLE;
  frameItem.flStyle &= ~WS_VISIBLE;
  FRAMECDATA fcd{sizeof(FRAMECDATA), frameItem.flCreateFlags, hmod, static_cast<USHORT>(idDlg)};
  HWND dlg = PmCreateDlgItem(&frameItem, hwndParent, hwndOwner, &fcd);
  if (!dlg) return 0;
  std::vector<HWND> windows(t->cItems, 0);
  windows[0] = dlg;
  for (ULONG i = 1; i < t->cItems; ++i) {
    const DLGTITEM &item = t->aItems[i];
    HWND parent = item.iParent >= 0 && static_cast<ULONG>(item.iParent) < i ? windows[item.iParent] : 0;
    // Controls tell the dialog what happens to them.
    windows[i] = parent ? PmCreateDlgItem(&item, parent, dlg, nullptr) : 0;
    if (!windows[i]) {
      WinDestroyWindow(dlg);
      return 0;
    }
  }
  {
    std::lock_guard<std::mutex> g(g_dialog_lock);
    g_dialogs[dlg] = DialogRun{};
  }
  if (pfnDlgProc) WinSubclassWindow(dlg, pfnDlgProc);
  if (!WinSendMsg(dlg, WM_INITDLG, nullptr, pCreateParams)) {
    for (ULONG i = 1; i < t->cItems; ++i)
      if ((t->aItems[i].flStyle & WS_TABSTOP) && can_take_focus(windows[i])) {
        WinSetFocus(HWND_DESKTOP, windows[i]);
        break;
      }
  }
  if (visible && WinIsWindow(0, dlg)) WinShowWindow(dlg, TRUE);
  return dlg;
}

ULONG WinProcessDlg(HWND hwndDlg) {
  HAB hab = WinQueryAnchorBlock(hwndDlg);
  {
    std::lock_guard<std::mutex> g(g_dialog_lock);
    DialogRun *run = run_of(hwndDlg);
    if (!run || !hab) {
      set_last_error(PMERR_INVALID_HWND);
      return DID_ERROR;
    }
    run->dismissed = false;
  }
  // The owner's top-level window takes no input while the dialog runs.
  HWND owner = WinQueryWindow(hwndDlg, QW_OWNER);
  while (owner && WinQueryWindow(owner, QW_PARENT) != HWND_DESKTOP) owner = WinQueryWindow(owner, QW_PARENT);
  bool disabled_owner = owner && WinIsWindowEnabled(owner);
  if (disabled_owner) WinEnableWindow(owner, FALSE);
  WinShowWindow(hwndDlg, TRUE);
  WinSetActiveWindow(HWND_DESKTOP, hwndDlg);

  ULONG result = DID_ERROR;
  QMSG q;
  for (;;) {
    {
      std::lock_guard<std::mutex> g(g_dialog_lock);
      DialogRun *run = run_of(hwndDlg);
      if (!run) break;  // destroyed while it ran
      if (run->dismissed) {
        result = run->result;
        break;
      }
    }
    if (!WinGetMsg(hab, &q, 0, 0, 0)) {
      // The program is ending: the main loop must see the quit too.
      WinPostQueueMsg(WinQueryQueueHandle(hab), WM_QUIT, q.mp1, q.mp2);
      result = DID_CANCEL;
      break;
    }
    WinDispatchMsg(hab, &q);
  }
  if (disabled_owner && WinIsWindow(0, owner)) {
    WinEnableWindow(owner, TRUE);
    WinSetActiveWindow(HWND_DESKTOP, owner);
  }
  return result;
}

ULONG WinDlgBox(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, ULONG idDlg, PVOID pCreateParams) {
  HWND dlg = WinLoadDlg(hwndParent, hwndOwner, pfnDlgProc, hmod, idDlg, pCreateParams);
  if (!dlg) return DID_ERROR;
  ULONG result = WinProcessDlg(dlg);
  if (WinIsWindow(0, dlg)) WinDestroyWindow(dlg);
  return result;
}

BOOL WinDismissDlg(HWND hwndDlg, ULONG ulResult) {
  {
    std::lock_guard<std::mutex> g(g_dialog_lock);
    DialogRun *run = run_of(hwndDlg);
    if (!run) {
      set_last_error(PMERR_INVALID_HWND);
      return FALSE;
    }
    run->dismissed = true;
    run->result = ulResult;
  }
  WinShowWindow(hwndDlg, FALSE);
  // Wake a WinProcessDlg that waits for the next message.
  WinPostMsg(hwndDlg, WM_NULL, nullptr, nullptr);
  return TRUE;
}

MRESULT WinDefDlgProc(HWND hwndDlg, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_CHAR:
      if (dialog_key(hwndDlg, mp1, mp2)) return MRFROMLONG(TRUE);
      return WinDefWindowProc(hwndDlg, msg, mp1, mp2);
    case WM_COMMAND:
      WinDismissDlg(hwndDlg, SHORT1FROMMP(mp1));
      return nullptr;
    case WM_CLOSE:
      WinPostMsg(hwndDlg, WM_COMMAND, MPFROMSHORT(DID_CANCEL), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
      return nullptr;
    case WM_INITDLG:
      return MRFROMLONG(FALSE);
    case WM_DESTROY:
      forget_dialog(hwndDlg);
      return frame_window_proc()(hwndDlg, msg, mp1, mp2);
    default:
      return frame_window_proc()(hwndDlg, msg, mp1, mp2);
  }
}

BOOL WinSetDlgItemText(HWND hwndDlg, ULONG idItem, PCSZ pszText) {
  return WinSetWindowText(WinWindowFromID(hwndDlg, idItem), pszText);
}

ULONG WinQueryDlgItemText(HWND hwndDlg, ULONG idItem, LONG cchBufferMax, PSZ pchBuffer) {
  return static_cast<ULONG>(WinQueryWindowText(WinWindowFromID(hwndDlg, idItem), cchBufferMax, pchBuffer));
}

}  // extern "C"
