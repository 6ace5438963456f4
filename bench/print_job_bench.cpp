// Benchmark of the print job: the intake benchmark's report of 1,000,000 lines (about
// 70 bytes each, a form feed and two escape sequences every 60 lines) read through a
// pipe into the headless report list, then printed by the print job thread to a file
// and to a raw queue of a private CUPS scheduler, side by side with `lp -o raw` of the
// same bytes to the same queue, and `cat` of the same bytes to a file. Prints, per way,
// the seconds until everything was sent and until the queue's job had completed, the
// peak memory that printing added (for lp: the lp process's own peak), and the print
// job's time against cat's and lp's. Run as root, as the scheduler needs.
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "intake_window.h"
#include "private_scheduler.h"
#include "process_figures.h"
#include "scratch_dir.h"

namespace {

using Clock = std::chrono::steady_clock;
const char kQueue[] = "raw1";
constexpr char kCaption[] = "Report Preview";

struct Figures {
  double sent = 0;       // until everything was written to the destination
  double completed = 0;  // until the queue's job had completed; for a file, as sent
  double peak_mib = 0;   // memory that printing added at its peak; for lp, lp's own peak
  bool own_process = false;  // peak_mib is a process of its own
};

void show(const char *way, const Figures &f, uintmax_t bytes) {
  std::printf("%-28s sent %5.2f s  completed %5.2f s  %6.1f MiB/s  peak memory %s%5.1f MiB  (%ju bytes)\n", way,
              f.sent, f.completed, bytes / f.completed / (1 << 20), f.own_process ? "" : "+", f.peak_mib, bytes);
}

// One print job from the report list, as the Print command starts it, served by this
// thread until the job has ended.
Figures print_job(HAB hab, HWND client, int use_queue, const std::string &dest) {
  qflag = use_queue;
  std::snprintf(outdev, sizeof outdev, "%s", dest.c_str());
  std::snprintf(title, sizeof title, "benchmark report ");
  GpfMenuGray(client, ID_ACTIONPRINT, TRUE);
  GpfMenuGray(client, ID_ACTIONEXIT, TRUE);
  Figures f;
  const double rss_before = memory_mib("VmRSS:");
  reset_peak_memory();
  const auto start = Clock::now();
  GPFPARMS parms = {};
  parms.hwnd = client;
  view_print(&parms);
  serve_until(hab, [] { return out_hwnd.load() == 0; });
  f.sent = seconds_since(start);
  if (use_queue) wait_until_cups_idle();
  f.completed = seconds_since(start);
  f.peak_mib = memory_mib("VmHWM:") - rss_before;
  return f;
}

// cat of the file to another file, the way to beat for printing to a file.
Figures cat_to_file(const std::string &file, const std::string &copy) {
  Figures f;
  const auto start = Clock::now();
  const int fd = open(copy.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  wait_program(spawn_program({"cat", file}, {.out = fd}));
  close(fd);
  f.sent = f.completed = seconds_since(start);
  f.own_process = true;
  return f;
}

// lp's peak memory comes from GNU time: a child's own rusage here would count this
// process's memory, which the child had until it ran lp.
Figures lp_raw(const std::string &file, const std::string &peak_file) {
  Figures f;
  const auto start = Clock::now();
  run_program({"/usr/bin/time", "-f", "%M", "-o", peak_file, "lp", "-d", kQueue, "-o", "raw", "-s", file});
  f.sent = seconds_since(start);
  wait_until_cups_idle();
  f.completed = seconds_since(start);
  f.peak_mib = std::strtod(read_file(peak_file).c_str(), nullptr) / 1024.0;
  f.own_process = true;
  return f;
}

}  // namespace

int main() {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  PrivateScheduler scheduler;
  if (!scheduler.started()) {
    std::printf("could not start the private scheduler\n");
    return 1;
  }
  scheduler.use();

  HAB hab = WinInitialize(0);
  WinCreateMsgQueue(hab, 0);
  WinRegisterClass(hab, "Client", WinDefWindowProc, 0, 0);
  const IntakeWindow w = make_intake_window("Client");
  // The viewer's shell values, which the job's message boxes read.
  GpfRegisterApplication(&PelorinApplication);
  habMainTask = hab;
  std::strcpy(Swctl.szSwtitle, kCaption);

  // The report comes from the intake benchmark, through a pipe on standard input.
  int report_pipe[2];
  if (pipe(report_pipe) != 0) return 1;
  const pid_t writer = spawn_program({PELORIN_INTAKE_BENCH, "--report"}, {.out = report_pipe[1]});
  close(report_pipe[1]);
  dup2(report_pipe[0], 0);
  close(report_pipe[0]);
  const auto read_start = Clock::now();
  start_reader(w.client);
  serve_until_reader_ends(hab);
  const double read_seconds = seconds_since(read_start);
  if (wait_program(writer) != 0) return 1;
  const LONG items = LONGFROMMR(WinSendMsg(w.list, LM_QUERYITEMCOUNT, nullptr, nullptr));
  std::printf("report read into the list: %ld items in %.2f s; resident memory %.1f MiB\n",
              static_cast<long>(items), read_seconds, memory_mib("VmRSS:"));

  const std::string file = scheduler.dir() + "/report.prn";
  const std::string queue_output = scheduler.output_file(kQueue);
  const std::string copy = scheduler.dir() + "/copy.prn";
  for (int round = 1; round <= 2; ++round) {
    std::printf("-- round %d\n", round);
    const Figures to_file = print_job(hab, w.client, 0, file);
    show("print job to a file", to_file, std::filesystem::file_size(file));
    const Figures by_cat = cat_to_file(file, copy);
    show("cat of the same bytes", by_cat, std::filesystem::file_size(copy));
    const Figures to_queue = print_job(hab, w.client, 1, kQueue);
    show("print job to a raw queue", to_queue, std::filesystem::file_size(queue_output));
    const bool same = read_file(queue_output) == read_file(file);
    const Figures by_lp = lp_raw(file, scheduler.dir() + "/lp-peak");
    show("lp -o raw of the same bytes", by_lp, std::filesystem::file_size(queue_output));
    std::printf("queue got the file's bytes: %s\n", same ? "yes" : "NO");
    std::printf("print job against them: to a file %.2f x cat, to a queue %.2f x lp -o raw\n",
                to_file.completed / by_cat.completed, to_queue.completed / by_lp.completed);
  }
  std::printf("peak memory of the process (maxrss): %.1f MiB\n", [] {
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return ru.ru_maxrss / 1024.0;
  }());
  WinDestroyWindow(w.frame);
  return 0;
}
