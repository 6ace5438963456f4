// The built-in buttons (push button, check box, radio button) and static text.
#include <vector>

#include "pm/internal/controls.h"
#include "pm/internal/core.h"
#include "pm/internal/driver.h"

namespace pm {
namespace {

// Lives in the window's control slot; check is kept at 0 or 1 by set_check.
struct ButtonState : ControlState {
  USHORT check = 0;
};

MRESULT EXPENTRY button_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Comparing the class procedure guards the downcast: windows of any other class have a different
// kind of control state, or none, and get null.
ButtonState *state_of(Window *w) {
  return w && w->cls && w->cls->proc == button_proc ? static_cast<ButtonState *>(w->control.get()) : nullptr;
}

bool is_radio(ULONG kind) { return kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON; }

// Returns the previous state; any nonzero check is stored as 1, so setting 2 and then 1 counts as
// no change.
USHORT set_check(HWND hwnd, USHORT check) {
  USHORT was;
  {
    std::lock_guard<std::recursive_mutex> g(window_lock());
    ButtonState *st = state_of(window_from_handle(hwnd));
    if (!st) return 0;
    was = st->check;
    st->check = check ? 1 : 0;
    // An unchanged state returns early, so no change notice is raised for it.
    if (was == st->check) return was;
  }
  // The notice is raised after the window lock is released.
  notify_window_changed(hwnd, kChangeCheck);
  return was;
}

// The radio buttons of hwnd's group, in order: the siblings from the nearest one with
// WS_GROUP at or before hwnd up to the next one with WS_GROUP. Other controls in the
// group do not count, even where their style bits read as a radio button's (a list
// box's LS_NOADJUSTPOS is BS_AUTORADIOBUTTON's value).
std::vector<HWND> radio_group(HWND hwnd) {
  std::vector<HWND> siblings;
  HWND parent = WinQueryWindow(hwnd, QW_PARENT);
  for (HWND c = WinQueryWindow(parent, QW_TOP); c; c = WinQueryWindow(c, QW_NEXT)) siblings.push_back(c);
  size_t at = 0;
  while (at < siblings.size() && siblings[at] != hwnd) ++at;
  // A window not found among its parent's children forms a group of itself alone, radio button or
  // not.
  if (at == siblings.size()) return {hwnd};
  size_t first = at;
  while (first > 0 && !(WinQueryWindowULong(siblings[first], QWL_STYLE) & WS_GROUP)) --first;
  std::vector<HWND> group;
  for (size_t i = first; i < siblings.size(); ++i) {
    // Example: siblings A (WS_GROUP), B and C (WS_GROUP), all radio buttons; for B the walk back
    // stops at A and the scan stops at C, giving A, B.
    if (i > first && (WinQueryWindowULong(siblings[i], QWL_STYLE) & WS_GROUP)) break;
    if (is_button(siblings[i]) && is_radio(button_kind(siblings[i]))) group.push_back(siblings[i]);
  }
  return group;
}

MRESULT click(HWND hwnd) {
  // A disabled button neither changes state nor notifies its owner, whatever the kind.
  if (!WinIsWindowEnabled(hwnd)) return MRFROMLONG(FALSE);
  HWND owner = WinQueryWindow(hwnd, QW_OWNER);
  USHORT id = WinQueryWindowUShort(hwnd, QWS_ID);
  ULONG kind = button_kind(hwnd);
  if (kind == BS_PUSHBUTTON) {
    if (!owner) return MRFROMLONG(FALSE);
    // A push button posts WM_COMMAND rather than sending it, and returns whether the post
    // succeeded; it sends no BN_CLICKED.
    return MRFROMLONG(WinPostMsg(owner, WM_COMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE)));
  }
  // Only the auto kind toggles itself; a plain BS_CHECKBOX leaves its state alone and only
  // notifies the owner.
  if (kind == BS_AUTOCHECKBOX) set_check(hwnd, !button_check(hwnd));
  if (kind == BS_AUTORADIOBUTTON)
    for (HWND r : radio_group(hwnd)) set_check(r, r == hwnd);
  // Sent after the states are set, so the owner reading them in WM_CONTROL sees the new ones.
  if (owner) WinSendMsg(owner, WM_CONTROL, MPFROM2SHORT(id, BN_CLICKED), MPFROMHWND(hwnd));
  return MRFROMLONG(TRUE);
}

MRESULT EXPENTRY button_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_QUERYDLGCODE: {
      ULONG kind = button_kind(hwnd);
      if (kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX) return MRFROMLONG(DLGC_BUTTON | DLGC_CHECKBOX);
      if (is_radio(kind)) return MRFROMLONG(DLGC_BUTTON | DLGC_RADIOBUTTON);
      // A push button with BS_DEFAULT also reports DLGC_DEFAULT.
      return MRFROMLONG(DLGC_BUTTON | DLGC_PUSHBUTTON |
                        ((WinQueryWindowULong(hwnd, QWL_STYLE) & BS_DEFAULT) ? DLGC_DEFAULT : 0));
    }
    case WM_CHAR:
      // Space presses the focused button.
      if (!(SHORT1FROMMP(mp1) & KC_KEYUP) && SHORT2FROMMP(mp2) == VK_SPACE && (SHORT1FROMMP(mp1) & KC_VIRTUALKEY))
        return click(hwnd);
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
    case BM_CLICK:
      return click(hwnd);
    case BM_QUERYCHECK:
      return MRFROMSHORT(button_check(hwnd));
    case BM_SETCHECK:
      return MRFROMSHORT(set_check(hwnd, SHORT1FROMMP(mp1)));
    // The index is the position within radio_group's order of the first checked button, or -1 when
    // none is checked.
    case BM_QUERYCHECKINDEX: {
      std::vector<HWND> group = radio_group(hwnd);
      for (size_t i = 0; i < group.size(); ++i)
        if (button_check(group[i])) return MRFROMLONG(static_cast<LONG>(i));
      return MRFROMLONG(-1);
    }
    default:
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

MRESULT EXPENTRY static_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_QUERYDLGCODE) return MRFROMLONG(DLGC_STATIC);
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

}  // namespace

PFNWP button_window_proc() { return button_proc; }
PFNWP static_window_proc() { return static_proc; }
std::unique_ptr<ControlState> make_button_state() { return std::make_unique<ButtonState>(); }

bool is_button(HWND hwnd) {
  std::lock_guard<std::recursive_mutex> g(window_lock());
  Window *w = window_from_handle(hwnd);
  return w && w->cls && w->cls->proc == button_proc;
}

// Keeps only the primary style bits, so other style bits set alongside do not change which kind of
// button it is.
ULONG button_kind(HWND hwnd) { return WinQueryWindowULong(hwnd, QWL_STYLE) & BS_PRIMARYSTYLES; }

USHORT button_check(HWND hwnd) {
  std::lock_guard<std::recursive_mutex> g(window_lock());
  ButtonState *st = state_of(window_from_handle(hwnd));
  return st ? st->check : 0;
}

}  // namespace pm
