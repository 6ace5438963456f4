// Module ViewFind; see ViewFind.h. Each search has a generation number; a newer
// search (the next key typed) makes every older one stop at its next slice, and a
// result or progress note of an older generation is not shown.
#include "ViewFind.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "ViewStatus.h"
#include "dos/thread.h"
#include "viewer/Pelorin.h"

namespace {

// Posted by the search thread to the find bar: mp1 the generation; mp2 the item found
// (or LIT_NONE), or the percentage done.
constexpr ULONG UM_FINDRESULT = WM_USER + 1;
constexpr ULONG UM_FINDPROGRESS = WM_USER + 2;
constexpr LONG kSlice = 1 << 16;                // items per LM_SEARCHRANGE
constexpr auto kQuiet = std::chrono::milliseconds(33);     // a search within a frame says nothing of its progress
constexpr auto kProgressEvery = std::chrono::milliseconds(100);
constexpr unsigned kSearchStack = 65536;

struct FindRequest {
  uint32_t generation;
  std::string needle;  // in the list's code page
  ULONG fs;            // LSS_ flags
  LONG start;          // the first item looked at
  LONG count;          // the list's items when the search began
  HWND list;
  HWND bar;
};

std::atomic<uint32_t> latest{0};  // the newest search; older ones stop
uint32_t running = 0;             // the search whose result is awaited; 0: none (main thread)
HWND hwndFindBar = 0;
// Where the running search began, to tell whether its match lies round the end.
LONG origin = 0;
bool origin_included = false, searching_backward = false;

HWND report_list() { return WinWindowFromID(hwndMainWindow, ID_REPORTLIST); }

void note(const char *text) { WinSetDlgItemText(hwndFindBar, ID_FINDNOTE, text); }

bool bar_shown() { return hwndFindBar && (WinQueryWindowULong(hwndFindBar, QWL_STYLE) & WS_VISIBLE); }

void show_bar(bool show) {
  WinShowWindow(hwndFindBar, show);
  WinSendMsg(hwndFrameMainWindow, WM_UPDATEFRAME, nullptr, nullptr);
  WinSetFocus(HWND_DESKTOP, show ? WinWindowFromID(hwndFindBar, ID_FINDTEXT) : report_list());
}

// The find text in the list's code page; empty when there is none to look for.
std::string needle() {
  char text[256] = {};
  WinQueryDlgItemText(hwndFindBar, ID_FINDTEXT, sizeof text, text);
  ULONG cp = static_cast<ULONG>(LONGFROMMR(WinSendMsg(report_list(), LM_QUERYCODEPAGE, nullptr, nullptr)));
  if (cp == 1208 || !text[0]) return text;
  char converted[256] = {};
  WinCpTranslateString(habMainTask, 1208, text, cp, sizeof converted, converted);
  return converted;
}

// Starts a search from item `from` (itself included when `inclusive`), forwards or
// backward, stopping any older one.
void start_search(bool backward, bool inclusive) {
  uint32_t generation = ++latest;
  running = 0;
  HWND list = report_list();
  std::string text = needle();
  if (text.empty()) {
    note("");
    return;
  }
  LONG n = LONGFROMMR(WinSendMsg(list, LM_QUERYITEMCOUNT, nullptr, nullptr));
  if (n <= 0) {
    note("Not found");
    return;
  }
  LONG cursor = LONGFROMMR(WinSendMsg(list, LM_QUERYSELECTION, MPFROMLONG(LIT_CURSOR), nullptr));
  if (cursor < 0 || cursor >= n) cursor = 0;
  LONG start = inclusive ? cursor : backward ? (cursor + n - 1) % n : (cursor + 1) % n;
  ULONG fs = LSS_SUBSTRING | LSS_SKIPMARKERS | (backward ? LSS_BACKWARD : 0) |
             (WinQueryButtonCheckstate(hwndFindBar, ID_FINDCASE) ? LSS_CASESENSITIVE : 0);
  origin = cursor;
  origin_included = inclusive;
  searching_backward = backward;
  auto *request = new FindRequest{generation, std::move(text), fs, start, n, list, hwndFindBar};
  if (_beginthread(view_find_sub, nullptr, kSearchStack, request) == -1) {
    delete request;
    note("The search could not be started.");
    return;
  }
  running = generation;
}

void show_result(LONG found) {
  if (found < 0) {
    note("Not found");
    return;
  }
  const bool wrapped = searching_backward ? (origin_included ? found > origin : found >= origin)
                                          : (origin_included ? found < origin : found <= origin);
  HWND list = report_list();
  WinSendMsg(list, LM_SELECTITEM, MPFROMLONG(LIT_NONE), MPFROMLONG(FALSE));
  WinSendMsg(list, LM_SELECTITEM, MPFROMLONG(found), MPFROMLONG(TRUE));
  status_moved(LN_SELECT);
  note(!wrapped ? "" : searching_backward ? "Went on from the end" : "Went on from the top");
}

MRESULT EXPENTRY find_bar_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG:
      WinSendDlgItemMsg(hwnd, ID_FINDTEXT, EM_SETTEXTLIMIT, MPFROMSHORT(255), nullptr);
      return MRFROMLONG(FALSE);
    case WM_CONTROL:
      // Typing, or checking "Match case", searches again from the current line.
      if ((SHORT1FROMMP(mp1) == ID_FINDTEXT && SHORT2FROMMP(mp1) == EN_CHANGE) ||
          (SHORT1FROMMP(mp1) == ID_FINDCASE && SHORT2FROMMP(mp1) == BN_CLICKED))
        start_search(false, true);
      return nullptr;
    case WM_CHAR: {
      USHORT fs = SHORT1FROMMP(mp1), vk = SHORT2FROMMP(mp2);
      if ((fs & KC_VIRTUALKEY) && !(fs & KC_KEYUP) && (fs & KC_SHIFT) && (vk == VK_NEWLINE || vk == VK_ENTER)) {
        find_step(true);
        return MRFROMLONG(TRUE);
      }
      break;
    }
    case WM_COMMAND:
      // Never to WinDefDlgProc, which would dismiss the bar.
      switch (SHORT1FROMMP(mp1)) {
        case ID_FINDNEXT: find_step(false); break;
        case ID_FINDPREV: find_step(true); break;
        case DID_CANCEL:
          if (!find_cancel()) show_bar(false);
          break;
        default: break;
      }
      return nullptr;
    case UM_FINDRESULT:
      if (static_cast<uint32_t>(LONGFROMMP(mp1)) == running && running != 0) {
        running = 0;
        show_result(LONGFROMMP(mp2));
      }
      return nullptr;
    case UM_FINDPROGRESS:
      if (static_cast<uint32_t>(LONGFROMMP(mp1)) == running && running != 0) {
        std::string text = "Searching\xE2\x80\xA6 " + std::to_string(LONGFROMMP(mp2)) + " % (Esc stops)";
        note(text.c_str());
      }
      return nullptr;
    default:
      break;
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

}  // namespace

void find_open(PGPFPARMS pGpfParms) {
  hwndFindBar = WinLoadDlg(GpfGetHwndFrame(pGpfParms->hwnd), pGpfParms->hwnd, find_bar_proc, hmodPelorin, ID_FINDBAR,
                           nullptr);
}

void find_show() {
  if (!hwndFindBar) return;
  if (!bar_shown()) show_bar(true);
  HWND text = WinWindowFromID(hwndFindBar, ID_FINDTEXT);
  WinSetFocus(HWND_DESKTOP, text);
  WinSendMsg(text, EM_SETSEL, MPFROM2SHORT(0, 0x7FFF), nullptr);
}

void find_step(bool backward) {
  if (!hwndFindBar) return;
  if (!bar_shown()) find_show();
  start_search(backward, false);
}

bool find_cancel() {
  if (running == 0) return false;
  ++latest;
  running = 0;
  note("Search stopped");
  return true;
}

bool find_running() { return running != 0; }

void view_find_sub(void *arg) {
  std::unique_ptr<FindRequest> r(static_cast<FindRequest *>(arg));
  const HAB hab = WinInitialize(0);
  const HMQ hmq = WinCreateMsgQueue(hab, 0);
  WinCancelShutdown(hmq, TRUE);
  const bool backward = r->fs & LSS_BACKWARD;
  // From the start to the end of the list (backward: to its start), then round.
  struct Run {
    LONG first, count;
  };
  const Run runs[] = {backward ? Run{r->start, r->start + 1} : Run{r->start, r->count - r->start},
                      backward ? Run{r->count - 1, r->count - 1 - r->start} : Run{0, r->start}};
  const auto began = std::chrono::steady_clock::now();
  auto last_note = began;
  LONG looked = 0, found = LIT_NONE;
  bool stopped = false;
  for (int k = 0; k < 2 && found == LIT_NONE && !stopped; ++k) {
    for (LONG at = runs[k].first, left = runs[k].count; left > 0 && found == LIT_NONE;) {
      if (latest.load() != r->generation) {
        stopped = true;
        break;
      }
      LBOXSEARCH s{r->fs, at, std::min(left, kSlice)};
      found = LONGFROMMR(WinSendMsg(r->list, LM_SEARCHRANGE, MPFROMP(&s), MPFROMP(r->needle.c_str())));
      at += backward ? -s.cItems : s.cItems;
      left -= s.cItems;
      looked += s.cItems;
      auto now = std::chrono::steady_clock::now();
      if (found == LIT_NONE && now - began >= kQuiet && now - last_note >= kProgressEvery) {
        last_note = now;
        WinPostMsg(r->bar, UM_FINDPROGRESS, MPFROMLONG(r->generation),
                   MPFROMLONG(static_cast<LONG>(static_cast<long long>(looked) * 100 / r->count)));
      }
    }
  }
  if (!stopped && latest.load() == r->generation)
    WinPostMsg(r->bar, UM_FINDRESULT, MPFROMLONG(r->generation), MPFROMLONG(found));
  WinDestroyMsgQueue(hmq);
  WinTerminate(hab);
}
