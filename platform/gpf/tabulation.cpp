// Dialog keys among a window's controls: Tab and Backtab move the focus through the
// tab stops, the arrows within a group, Enter presses the default button, Escape
// cancels, and a mnemonic (the letter behind "~" in a control's text) presses or
// focuses its control. Controls are taken in z-order, which is template order.
#include <cctype>
#include <cstring>
#include <vector>

#include "gpf/gpf.h"

namespace {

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
        HWND button = GpfQueryDefaultButton(hwnd);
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

}  // namespace

extern "C" {

HWND GpfQueryDefaultButton(HWND hwnd) {
  for (HWND c : children_of(hwnd))
    if (LONGFROMMR(WinSendMsg(c, WM_QUERYDLGCODE, nullptr, nullptr)) & DLGC_DEFAULT) return c;
  return 0;
}

MRESULT GpfSetTabulation(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_CHAR && dialog_key(hwnd, mp1, mp2)) return MRFROMLONG(TRUE);
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

}  // extern "C"
