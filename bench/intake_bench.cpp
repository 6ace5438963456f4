// Benchmark of the report intake: a report of 1,000,000 lines (about 70 bytes each, a
// form feed and two escape sequences every 60 lines) written into a pipe by another
// process and read by the reader thread into the headless list box. Prints the time
// from the start of the reader until Print is enabled, the peak memory, and the list
// storage's memory against the report's bytes.
//
// `intake_bench --report` writes the same report to standard output instead, to time
// other readers on the same pipe (`intake_bench --report | less +G`).
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "intake_window.h"
#include "sales_report.h"
#include "pm/internal/listbox.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr long kLines = 1000000;

void write_all(int fd, const std::string &bytes) {
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) _exit(1);
    done += static_cast<size_t>(n);
  }
}

long maxrss_kib() {
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  return ru.ru_maxrss;
}

double cpu_seconds() {
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  return ru.ru_utime.tv_sec + ru.ru_stime.tv_sec + (ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc > 1 && std::strcmp(argv[1], "--report") == 0) {
    write_all(1, bench::make_sales_report(kLines));
    return 0;
  }

  // The writer is another process, made before any thread: it builds the report in its
  // own memory, then writes it into the pipe when told to go.
  int report_pipe[2], go_pipe[2], ready_pipe[2];
  if (pipe(report_pipe) != 0 || pipe(go_pipe) != 0 || pipe(ready_pipe) != 0) return 1;
  const pid_t writer = fork();
  if (writer < 0) return 1;
  if (writer == 0) {
    close(report_pipe[0]);
    const std::string report = bench::make_sales_report(kLines);
    const std::string size = std::to_string(report.size());
    write_all(ready_pipe[1], size);
    close(ready_pipe[1]);
    char go;
    if (read(go_pipe[0], &go, 1) != 1) _exit(1);
    write_all(report_pipe[1], report);
    _exit(0);
  }
  close(report_pipe[1]);
  close(ready_pipe[1]);
  close(go_pipe[0]);
  dup2(report_pipe[0], 0);
  close(report_pipe[0]);

  HAB hab = WinInitialize(0);
  WinCreateMsgQueue(hab, 0);
  WinRegisterClass(hab, "Client", WinDefWindowProc, 0, 0);
  const IntakeWindow w = make_intake_window("Client");

  char size_text[32] = {};
  if (read(ready_pipe[0], size_text, sizeof size_text - 1) <= 0) return 1;
  const double report_bytes = std::strtod(size_text, nullptr);
  const long rss_before = maxrss_kib();
  const double cpu_before = cpu_seconds();

  const auto t0 = Clock::now();
  if (write(go_pipe[1], "g", 1) != 1) return 1;
  start_reader(w.client);
  serve_until(hab, [&] { return menu_item_enabled(w.menu, ID_ACTIONPRINT); });
  const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
  const double cpu = cpu_seconds() - cpu_before;
  serve_until_reader_ends(hab);
  waitpid(writer, nullptr, 0);

  const LONG items = LONGFROMMR(WinSendMsg(w.list, LM_QUERYITEMCOUNT, nullptr, nullptr));
  const double list_bytes = static_cast<double>(pm::listbox_storage(w.list)->memory_bytes());
  const long rss_after = maxrss_kib();
  std::printf("report: %ld lines, %.1f MB through a pipe from another process\n", kLines, report_bytes / 1e6);
  std::printf("time until Print is enabled: %.3f s (%.0f ns per line, CPU %.0f%% of one core)\n", seconds,
              seconds / kLines * 1e9, cpu / seconds * 100);
  std::printf("list: %ld items, storage %.1f MB = %.2f x the report's bytes\n", static_cast<long>(items),
              list_bytes / 1e6, list_bytes / report_bytes);
  std::printf("peak memory (maxrss): %.1f MB, %.1f MB of it while reading\n", rss_after / 1024.0,
              (rss_after - rss_before) / 1024.0);
  WinDestroyWindow(w.frame);
  return 0;
}
