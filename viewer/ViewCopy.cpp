// Module ViewCopy; see ViewCopy.h.
#include "ViewCopy.h"

#include <algorithm>
#include <vector>

#include "ViewFill.h"
#include "viewer/Pelorin.h"

std::string copy_text(HWND list) {
  const ULONG cp = static_cast<ULONG>(LONGFROMMR(WinSendMsg(list, LM_QUERYCODEPAGE, nullptr, nullptr)));
  const HAB hab = WinQueryAnchorBlock(list);
  std::string out, item;
  std::vector<char> utf8;
  // Each LM_QUERYSELECTION gives the next selected index after i, starting from LIT_FIRST, until
  // LIT_NONE ends the walk.
  for (LONG i = LIT_FIRST; (i = LONGFROMMR(WinSendMsg(list, LM_QUERYSELECTION, MPFROMLONG(i), nullptr))) != LIT_NONE;) {
    const LONG kind = LONGFROMMR(WinSendMsg(list, LM_QUERYITEMHANDLE, MPFROMLONG(i), nullptr));
    if (kind == ITEM_SEPARATOR) {
      out += "\f\n";
      continue;
    }
    const LONG len = LONGFROMMR(WinSendMsg(list, LM_QUERYITEMTEXTLENGTH, MPFROMLONG(i), nullptr));
    // A negative length counts as an empty item; the extra byte takes the NUL that the list writes
    // behind the text.
    item.assign(static_cast<size_t>(std::max<LONG>(len, 0)) + 1, '\0');
    WinSendMsg(list, LM_QUERYITEMTEXT, MPFROM2LONG(i, len + 1), MPFROMP(item.data()));
    item.resize(static_cast<size_t>(std::max<LONG>(len, 0)));
    item.erase(std::remove(item.begin(), item.end(), '\xFF'), item.end());  // markers are not text
    // A character of code page 437 or 819 takes at most three bytes in UTF-8.
    utf8.assign(item.size() * 3 + 1, '\0');
    // Translates from the list's code page into 1208 (UTF-8); the buffer's spare zero byte ends
    // the result for the append below.
    WinCpTranslateString(hab, cp, item.c_str(), 1208, static_cast<ULONG>(utf8.size()), utf8.data());
    out += utf8.data();
    // A continued piece gets no line feed, so the next item's text joins it into the whole line.
    if (kind != ITEM_CONTINUED) out += '\n';
  }
  return out;
}

void copy_selection() {
  HWND focus = WinQueryFocus(HWND_DESKTOP);
  if (focus && WinQueryWindowUShort(focus, QWS_ID) == ID_FINDTEXT) {
    WinSendMsg(focus, EM_COPY, nullptr, nullptr);
    return;
  }
  std::string text = copy_text(WinWindowFromID(hwndMainWindow, ID_REPORTLIST));
  // With nothing selected, or the clipboard not opened, the clipboard keeps what it had.
  if (text.empty() || !WinOpenClipbrd(habMainTask)) return;
  WinEmptyClipbrd(habMainTask);
  WinSetClipbrdData(habMainTask, text.data(), CF_TEXT, CFI_POINTER);
  WinCloseClipbrd(habMainTask);
}
