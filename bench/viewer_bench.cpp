// Benchmark of the whole viewer on Qt's offscreen platform: a report of 1,000,000
// lines (the intake benchmark's, from a file through `cat` into a pipe on standard
// input) read by the real viewer, start-up, window and display driver included.
// Prints the time to the first line shown, the time until "~Print" is enabled, the
// peak memory, and how quickly the window answers while lines arrive: a second thread
// posts a probe to the main window every 5 ms and the loop notes how long each waited.
// Usage: viewer_bench [REPORT_FILE]   (default: made with intake_bench --report)
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAbstractItemView>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "gpf/gpfapp.h"
#include "pm/pmqt.h"
#include "pm/qt/qtdriver.h"
#include "viewer/Pelorin.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr ULONG kProbe = WM_USER + 77;

double ms_since(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

bool print_enabled() {
  HWND menu = WinWindowFromID(hwndFrameMainWindow, FID_MENU);
  return menu && !WinSendMsg(menu, MM_QUERYITEMATTR, MPFROM2SHORT(10007, TRUE), MPFROMSHORT(MIA_DISABLED));
}

int rows_shown() {
  HWND list = WinWindowFromID(hwndMainWindow, 10005);
  auto *view = qobject_cast<QAbstractItemView *>(pm::qt::QtDriver::instance().widget_of(list));
  return view && view->model() ? view->model()->rowCount() : 0;
}

}  // namespace

int main(int argc, char **argv) {
  std::string report = argc > 1 ? argv[1] : "/tmp/pelorin-viewer-bench-report.txt";
  if (argc <= 1) {
    std::string cmd = std::string(PELORIN_INTAKE_BENCH) + " --report > " + report;
    if (std::system(cmd.c_str()) != 0) return 1;
  }
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  std::string ini = "/tmp/pelorin-viewer-bench-ini";
  mkdir(ini.c_str(), 0700);
  setenv("PELOINI", ini.c_str(), 1);

  int fds[2];
  if (pipe(fds) != 0) return 1;
  FILE *in = std::fopen(report.c_str(), "rb");
  if (!in) return 1;
  pid_t writer = spawn_program({"/bin/cat"}, {.in = fileno(in), .out = fds[1]});
  std::fclose(in);
  close(fds[1]);
  dup2(fds[0], 0);
  close(fds[0]);

  Clock::time_point t0 = Clock::now();
  char *args[] = {argv[0], const_cast<char *>("-/dev/null"), const_cast<char *>("Benchmark"), nullptr};
  WinUseQtDisplay();
  if (!StartApplication(&PelorinApplication, 3, args)) return 1;
  double started_ms = ms_since(t0);

  std::atomic<bool> stop{false};
  std::thread prober([&] {
    while (!stop) {
      auto sent = Clock::now().time_since_epoch().count();
      WinPostMsg(hwndMainWindow, kProbe, MPFROMP(reinterpret_cast<void *>(sent)), nullptr);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  });

  double first_line_ms = -1, print_ms = -1;
  std::vector<double> waits;
  QMSG q;
  while (print_ms < 0 && WinGetMsg(habMainTask, &q, 0, 0, 0)) {
    if (q.msg == kProbe) {
      auto sent = Clock::time_point(Clock::duration(reinterpret_cast<intptr_t>(q.mp1)));
      waits.push_back(ms_since(sent));
    } else {
      WinDispatchMsg(habMainTask, &q);
    }
    if (first_line_ms < 0 && rows_shown() > 0) first_line_ms = ms_since(t0);
    if (print_enabled()) print_ms = ms_since(t0);
  }
  stop = true;
  prober.join();
  int rows = rows_shown();
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  waitpid(writer, nullptr, 0);

  std::sort(waits.begin(), waits.end());
  auto pct = [&](double p) { return waits.empty() ? 0.0 : waits[static_cast<size_t>(p * (waits.size() - 1))]; };
  std::printf("viewer, offscreen, report %s:\n", report.c_str());
  std::printf("  start-up until the main window is shown: %.0f ms\n", started_ms);
  std::printf("  first line shown: %.0f ms\n", first_line_ms);
  std::printf("  \"~Print\" enabled (whole report in the list): %.0f ms (%d rows shown then)\n", print_ms, rows);
  std::printf("  window answering while lines arrive: %zu probes, waited median %.2f ms, 95%% %.2f ms, max %.2f ms\n",
              waits.size(), pct(0.5), pct(0.95), waits.empty() ? 0.0 : waits.back());
  std::printf("  peak memory (maxrss): %.0f MiB\n", ru.ru_maxrss / 1024.0);
  std::fflush(stdout);
  _exit(0);  // like the viewer, the process ends with its threads
}
