// Benchmark of finding in the whole viewer on Qt's offscreen platform: a report of
// 1,000,000 lines (60 to a page, "Subtotal" on every page, a word that occurs once on
// the last line) read through a pipe by the real viewer. Prints the time from Enter
// in the find bar to the last line selected, the time per step through 100 matches
// (Ctrl+G), how long posted messages waited in the window's queue while the searches
// ran (a second thread posts a probe every 5 ms), and the time to make the text of
// all lines for the clipboard.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "gpf/gpfapp.h"
#include "pm/pmqt.h"
#include "viewer/Pelorin.h"
#include "viewer/ViewFill.h"
#include "viewer/ViewCopy.h"
#include "viewer/ViewFind.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr ULONG kProbe = WM_USER + 77;
constexpr int kLines = 1000000;

double ms_since(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

std::vector<double> waits;  // how long each probe waited, while they are collected
std::atomic<bool> collecting{false};

// Serves the main queue until done() holds.
template <typename Done>
void serve_until(Done done) {
  QMSG q;
  while (!done()) {
    if (!WinPeekMsg(habMainTask, &q, 0, 0, 0, PM_REMOVE)) {
      std::this_thread::sleep_for(std::chrono::microseconds(100));
      continue;
    }
    if (q.msg == kProbe) {
      auto sent = Clock::time_point(Clock::duration(reinterpret_cast<intptr_t>(q.mp1)));
      if (collecting) waits.push_back(ms_since(sent));
    } else {
      WinDispatchMsg(habMainTask, &q);
    }
  }
}

LONG first_selected() {
  return LONGFROMMR(WinSendDlgItemMsg(hwndMainWindow, ID_REPORTLIST, LM_QUERYSELECTION, MPFROMLONG(LIT_FIRST), nullptr));
}

void put_cursor_at_top() {
  WinSendDlgItemMsg(hwndMainWindow, ID_REPORTLIST, LM_SELECTITEM, MPFROMLONG(LIT_NONE), MPFROMLONG(FALSE));
  WinSendDlgItemMsg(hwndMainWindow, ID_REPORTLIST, LM_SELECTITEM, MPFROMLONG(0), MPFROMLONG(TRUE));
}

}  // namespace

int main(int argc, char *argv[]) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  std::string ini = "/tmp/pelorin-find-bench-ini";
  mkdir(ini.c_str(), 0700);
  setenv("PELOINI", ini.c_str(), 1);
  int fds[2];
  if (pipe(fds) != 0) return 1;
  dup2(fds[0], 0);
  close(fds[0]);
  std::thread writer([fd = fds[1]] {
    std::string chunk;
    for (int i = 1; i <= kLines; ++i) {
      char line[128];
      int n = i == kLines ? std::snprintf(line, sizeof line, "Line %d: the one zanzibar of the report\n", i)
              : i % 60 == 0 ? std::snprintf(line, sizeof line, "Subtotal for page %d   %10d.00\f\n", i / 60, i)
                            : std::snprintf(line, sizeof line, "Line %7d  North   %8d units   %12d.50\n", i, i % 977, i * 3);
      chunk.append(line, static_cast<size_t>(n));
      if (chunk.size() > 65536 || i == kLines) {
        if (write(fd, chunk.data(), chunk.size()) != static_cast<ssize_t>(chunk.size())) break;
        chunk.clear();
      }
    }
    close(fd);
  });
  char *args[] = {argv[0], const_cast<char *>("-/dev/null"), const_cast<char *>("Benchmark"), nullptr};
  (void)argc;
  WinUseQtDisplay();
  if (!StartApplication(&PelorinApplication, 3, args)) return 1;
  Clock::time_point t0 = Clock::now();
  serve_until([] { return in_hwnd.load() == 0; });
  writer.join();
  serve_until([t = Clock::now()] { return ms_since(t) > 200; });  // the view catches up
  LONG items = LONGFROMMR(WinSendDlgItemMsg(hwndMainWindow, ID_REPORTLIST, LM_QUERYITEMCOUNT, nullptr, nullptr));
  std::printf("find, viewer offscreen, %d-line report (%ld list items) read in %.0f ms\n", kLines,
              static_cast<long>(items), ms_since(t0));

  std::atomic<bool> stop{false};
  std::thread prober([&] {
    while (!stop) {
      auto sent = Clock::now().time_since_epoch().count();
      WinPostMsg(hwndMainWindow, kProbe, MPFROMP(reinterpret_cast<void *>(sent)), nullptr);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  });

  // The word on the last line: typed into the bar (which searches as it is typed),
  // then with the cursor back at the top, Enter, five times.
  collecting = true;
  find_show();
  HWND bar = WinWindowFromID(hwndFrameMainWindow, ID_FINDBAR);
  Clock::time_point typed = Clock::now();
  WinSetDlgItemText(bar, ID_FINDTEXT, "zanzibar");
  serve_until([&] { return first_selected() == items - 1 && !find_running(); });
  double typed_ms = ms_since(typed);
  std::vector<double> enter_ms;
  for (int run = 0; run < 5; ++run) {
    put_cursor_at_top();
    Clock::time_point t = Clock::now();
    WinPostMsg(bar, WM_COMMAND, MPFROMSHORT(ID_FINDNEXT), MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
    serve_until([&] { return first_selected() == items - 1 && !find_running(); });
    enter_ms.push_back(ms_since(t));
  }
  std::sort(enter_ms.begin(), enter_ms.end());

  // A word on every page: 100 steps.
  WinSetDlgItemText(bar, ID_FINDTEXT, "subtotal");
  serve_until([] { return !find_running(); });
  put_cursor_at_top();
  Clock::time_point t = Clock::now();
  for (int i = 0; i < 100; ++i) {
    find_step(false);
    serve_until([] { return !find_running(); });
  }
  double steps_ms = ms_since(t);
  LONG at = first_selected();
  collecting = false;
  stop = true;
  prober.join();

  // Copying every line (Ctrl+A, Ctrl+C's text).
  HWND list = WinWindowFromID(hwndMainWindow, ID_REPORTLIST);
  WinSendMsg(list, WM_CHAR, MPFROMSH2CH(KC_CHAR | KC_CTRL, 1, 0), MPFROM2SHORT('a', 0));
  Clock::time_point copy_start = Clock::now();
  size_t copied = copy_text(list).size();
  double copy_ms = ms_since(copy_start);

  std::sort(waits.begin(), waits.end());
  auto pct = [&](double p) { return waits.empty() ? 0.0 : waits[static_cast<size_t>(p * (waits.size() - 1))]; };
  std::printf("  typed word to the last line selected: %.1f ms\n", typed_ms);
  std::printf("  Enter to the last line selected: median %.1f ms, best %.1f ms, worst %.1f ms (5 runs)\n",
              enter_ms[2], enter_ms[0], enter_ms[4]);
  std::printf("  100 steps through a word on every page: %.1f ms in all, %.2f ms a step (now at item %ld)\n",
              steps_ms, steps_ms / 100, static_cast<long>(at));
  std::printf("  posted messages waited while the searches ran: median %.2f ms, 99%% %.2f ms, max %.2f ms "
              "(%zu probes)\n",
              pct(0.5), pct(0.99), pct(1.0), waits.size());
  std::printf("  the text of all lines for the clipboard: %.0f ms, %zu bytes\n", copy_ms, copied);
  return 0;
}
