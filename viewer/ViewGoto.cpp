// Module ViewGoto; see ViewGoto.h.
#include "ViewGoto.h"

#include <cctype>
#include <string>

#include "ViewStatus.h"
#include "viewer/Pelorin.h"

namespace {

// Strips blanks from both ends, so "  p 12 " becomes "p 12"; all blank text becomes empty.
std::string_view trimmed(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Compares the first letters of s, lowered, with word, which must therefore be lower case; no
// blank is needed after the word, so "p12" matches "p".
bool starts_with_word(std::string_view s, std::string_view word) {
  if (s.size() < word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != word[i]) return false;
  return true;
}

// What the dialog says it could not go to, for the next time it is shown.
std::string refusal;

MRESULT EXPENTRY goto_dialog_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG:
      WinSendDlgItemMsg(hwnd, ID_GOTOTEXT, EM_SETTEXTLIMIT, MPFROMSHORT(32), nullptr);
      return MRFROMLONG(FALSE);
    case WM_COMMAND:
      if (SHORT1FROMMP(mp1) != DID_OK) break;
      {
        char text[40] = {};
        WinQueryDlgItemText(hwnd, ID_GOTOTEXT, sizeof text, text);
        GotoTarget target;
        LONG item = -1;
        if (goto_parse(text, target)) {
          LONG lines = LONGFROMMR(WinSendDlgItemMsg(hwndMainWindow, ID_REPORTLIST, LM_QUERYITEMCOUNT, nullptr, nullptr));
          // A page goes through the status module's page starts; line n becomes index n - 1, so
          // "151" in a 200-line report selects item 150, and a line past the end gives -1.
          item = target.page ? status_page_start(target.number) : target.number <= lines ? target.number - 1 : -1;
          if (item < 0)
            refusal = target.page ? "There is no page " + status_grouped(target.number) + ": the report has " +
                                        status_grouped(status_page_count()) + "."
                                  : "There is no line " + status_grouped(target.number) + ": the report has " +
                                        status_grouped(lines) + ".";
        } else {
          refusal = "Type a line number, or p and a page number.";
        }
        // Returning here skips WinDefDlgProc, so the dialog stays open; the whole text is selected
        // so the next keys replace it.
        if (item < 0) {
          WinSetDlgItemText(hwnd, ID_GOTONOTE, refusal.c_str());
          WinSendDlgItemMsg(hwnd, ID_GOTOTEXT, EM_SETSEL, MPFROM2SHORT(0, 0x7FFF), nullptr);
          return nullptr;
        }
        // The break after this lets WinDefDlgProc take DID_OK and dismiss the dialog.
        goto_item(item);
      }
      break;
    default:
      break;
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

}  // namespace

bool goto_parse(std::string_view text, GotoTarget &target) {
  text = trimmed(text);
  target = {};
  // "page" is tried before "p" and "line" before "l": otherwise "page 12" would match "p" and
  // leave "age 12", which is refused.
  for (std::string_view word : {"page", "p", "line", "l"}) {
    if (!starts_with_word(text, word)) continue;
    target.page = word[0] == 'p';
    text = trimmed(text.substr(word.size()));
    break;
  }
  // Nine digits reach at most 999999999, which fits a 32-bit LONG, so n cannot overflow.
  if (text.empty() || text.size() > 9) return false;
  LONG n = 0;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    n = n * 10 + (c - '0');
  }
  target.number = n;
  // "0" and "p 0" are read but refused, as numbers count from 1.
  return n >= 1;
}

void goto_item(LONG index) {
  HWND list = WinWindowFromID(hwndMainWindow, ID_REPORTLIST);
  WinSendMsg(list, LM_SELECTITEM, MPFROMLONG(LIT_NONE), MPFROMLONG(FALSE));
  WinSendMsg(list, LM_SELECTITEM, MPFROMLONG(index), MPFROMLONG(TRUE));
  WinSendMsg(list, LM_SETTOPINDEX, MPFROMLONG(index), nullptr);
  status_moved(LN_SELECT);
}

void goto_page_step(LONG step) {
  // A step past either end gives a negative start, which only sounds an alarm.
  LONG page = status_page_of(status_current_item()) + step;
  LONG item = status_page_start(page);
  if (item >= 0) goto_item(item);
  else WinAlarm(HWND_DESKTOP, WA_NOTE);
}

void goto_ask(PGPFPARMS pGpfParms) {
  refusal.clear();
  WinDlgBox(HWND_DESKTOP, pGpfParms->hwnd, goto_dialog_proc, hmodPelorin, ID_GOTO, nullptr);
  // Once the modal dialog closes, keys go back to the report list.
  WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwndMainWindow, ID_REPORTLIST));
}
