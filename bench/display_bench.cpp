// Benchmark of the real viewer program on an X display, measured from outside as a
// user meets it, side by side with `less +G` (in tmux) and `lp -o raw` in one run.
// For each report shape (report_shapes.h) it starts `pelorin -NUL` with `cat REPORT`
// writing into a pipe on its standard input, and measures:
//  - window: until the main window is on the screen;
//  - read: until the viewer has read the whole pipe (the writer has ended and
//    FIONREAD on a duplicate of the read end says 0);
//  - Print: until the menu bar draws "Print" enabled;
//  - box: until Alt+P, typed then (by xdotool, whose start counts), has printed and
//    shown the outcome box;
//  - memory: the viewer's peak resident memory, against the budget of 1.3 x the
//    report's bytes + 16 bytes a line + the program's own with an empty report;
//  - answers: how quickly the window answers resizes while the report loads and while
//    it prints (a probe every 20 ms; a freeze shows as one long answer);
//  - less +G: until the pager shows the report's last line.
// For the printing shapes it also prints to a file (against `cat REPORT > file`) and
// to a raw queue of a private CUPS scheduler (against `lp -o raw` of the same bytes).
// Figures are medians over the runs; answer times are pooled over the runs.
//
// Usage (on a display; `make bench` runs it under scripts/with-xvfb, as root for the
// scheduler): display_bench [--runs N] [--shapes KEY,...] [--print-shapes KEY,...]
//                           [--dir DIR] [--keep] [--program PELORIN] [--limit SECONDS]
// (--program: another build of the viewer, for a comparison; --keep: the reports stay
// in DIR; --limit: the longest a run may take, 300 s unless said.)
#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "display_window.h"
#include "child_process.h"
#include "private_scheduler.h"
#include "process_figures.h"
#include "report_shapes.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr char kTitle[] = "Display benchmark";
constexpr char kBoxTitle[] = "Report Preview";
constexpr char kQueue[] = "raw1";
constexpr auto kProbeInterval = 20ms;
// How long one run may take before it counts as failed (--limit).
std::chrono::seconds g_run_limit = 300s;

// Set by SIGINT or SIGTERM: the run in progress ends, the figures so far are printed,
// and everything started is stopped.
volatile sig_atomic_t g_stop = 0;
void on_signal(int) { g_stop = 1; }

struct Options {
  int runs = 1;
  std::vector<std::string> shapes;        // empty: all
  std::vector<std::string> print_shapes = {"1m"};
  std::string dir;
  bool keep = false;
  std::string program = PELORIN_PROGRAM;
};

std::vector<std::string> split_list(const std::string &s) {
  std::vector<std::string> out;
  std::stringstream in(s);
  for (std::string item; std::getline(in, item, ',');)
    if (!item.empty()) out.push_back(item);
  return out;
}

bool listed(const std::vector<std::string> &list, const std::string &key) {
  return std::find(list.begin(), list.end(), key) != list.end() ||
         std::find(list.begin(), list.end(), "all") != list.end();
}

// A process's resident memory ("VmRSS:") or its peak ("VmHWM:"), in MB.
double memory_mb(pid_t pid, const char *field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind(field, 0) == 0) return std::strtod(line.c_str() + std::strlen(field), nullptr) * 1024 / 1e6;
  return 0;
}

// Waits up to `limit` for a child; ends it with SIGKILL after that. Its exit status.
int reap(pid_t pid, std::chrono::milliseconds limit) {
  const auto t0 = Clock::now();
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (Clock::now() - t0 > limit) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return -1;
    }
    usleep(1000);
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs a program to its end and gives its standard output.
std::string output_of(std::vector<std::string> args) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return {};
  const pid_t pid = spawn_program(std::move(args), {.out = fds[1]});
  close(fds[1]);
  std::string out;
  char buf[65536];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  wait_program(pid);
  return out;
}

// ---- the viewer ---------------------------------------------------------------------

struct ViewerFigures {
  std::string error;  // empty when the run worked
  double window = NAN, read = NAN, enabled = NAN, box = NAN;
  double print = NAN;  // Alt+P until the box
  double job = NAN;    // Alt+P until the queue's job had completed
  double rss_load = NAN, rss_peak = NAN;
  std::vector<double> answers_load, answers_print;
};

// Types keys into the focused window; the process is left to end by itself.
pid_t press_keys(const char *keys) { return spawn_program({"xdotool", "key", "--clearmodifiers", keys}); }

// One run of the viewer: load the report, type Alt+P once Print is enabled, wait for
// the outcome box, close it and end the viewer.
ViewerFigures run_viewer(bench::XDisplay &x, const std::string &pelorin, const bench::ReportShape &shape,
                         const std::string &dest, const std::string &ini) {
  ViewerFigures f;
  std::filesystem::remove_all(ini);
  mkdir(ini.c_str(), 0700);
  setenv("PELOINI", ini.c_str(), 1);

  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    f.error = "pipe2 failed";
    return f;
  }
  const int watch_fd = fcntl(fds[0], F_DUPFD_CLOEXEC, 3);
  const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  const auto t0 = Clock::now();
  const pid_t writer = spawn_program({"cat", shape.file}, {.out = fds[1]});
  const pid_t viewer = spawn_program({pelorin, dest, "Display", "benchmark"}, {.in = fds[0], .out = null});
  close(fds[0]);
  close(fds[1]);
  close(null);

  bool writer_done = false;
  xcb_window_t win = 0;
  std::optional<bench::AnswerProbe> probe;
  Clock::time_point pressed{}, last_look{};
  pid_t typist = -1;
  std::vector<std::pair<int, int>> labels;  // of the menu bar
  while (f.error.empty()) {
    const auto now = Clock::now();
    if (g_stop) {
      f.error = "interrupted";
      break;
    }
    if (now - t0 > g_run_limit) {
      f.error = "no outcome box within the time limit";
      if (probe) (std::isnan(f.enabled) ? f.answers_load : f.answers_print) = probe->take(true);
      break;
    }
    if (waitpid(viewer, nullptr, WNOHANG) == viewer) {
      f.error = "the viewer ended";
      break;
    }
    if (!writer_done && waitpid(writer, nullptr, WNOHANG) == writer) writer_done = true;
    int unread = 0;
    if (std::isnan(f.read) && writer_done && ioctl(watch_fd, FIONREAD, &unread) == 0 && unread == 0)
      f.read = seconds_since(t0);
    if (probe) probe->tick();
    // Windows and the menu are looked at every few milliseconds: each look is several
    // round trips to the display.
    if (now - last_look >= 3ms) {
      last_look = now;
      if (!win && (win = x.find_window(kTitle)) != 0) {
        f.window = seconds_since(t0);
      } else if (win && labels.size() < 2) {
        // Where Exit and Print are, read before any probe changes the window.
        labels = x.menu_labels(win);
        if (labels.size() >= 2) probe.emplace(x, win, kProbeInterval);
      } else if (win && !std::isnan(f.read) && std::isnan(f.enabled) && x.menu_label_enabled(win, labels[1])) {
        f.enabled = seconds_since(t0);
        f.rss_load = memory_mb(viewer, "VmHWM:");
        f.answers_load = probe->take(false);
        if (shape.lines == 0) break;  // an empty list prints nothing and shows no box
        pressed = Clock::now();
        x.focus(win);
        typist = press_keys("alt+p");
      } else if (!std::isnan(f.enabled) && x.find_window(kBoxTitle) != 0) {
        f.box = seconds_since(t0);
        f.print = seconds_since(pressed);
        f.answers_print = probe->take(true);
        break;
      }
    }
    usleep(1000);
  }
  if (f.error.empty()) {
    f.rss_peak = memory_mb(viewer, "VmHWM:");
    if (dest[0] == '+' && shape.lines > 0) {
      wait_until_cups_idle();
      f.job = seconds_since(pressed);
    }
    if (xcb_window_t box = x.find_window(kBoxTitle)) {
      x.focus(box);
      wait_program(press_keys("Return"));
    }
  }
  if (typist > 0) reap(typist, 5s);
  kill(viewer, SIGTERM);
  if (reap(viewer, 10s) != 0 && f.error.empty()) f.error = "the viewer did not end cleanly on SIGTERM";
  if (!writer_done) {
    kill(writer, SIGKILL);
    reap(writer, 1s);
  }
  close(watch_fd);
  return f;
}

// ---- the peers ----------------------------------------------------------------------

// `cat REPORT | less +G` in a tmux window of kPagerColumns columns: seconds until the
// pager shows the report's end text.
class Pager {
 public:
  Pager() : socket_("pelorin-bench-" + std::to_string(getpid())) {
    // The pager starts with the user's settings cleared, as it comes.
    unsetenv("LESS");
    unsetenv("LESSOPEN");
    unsetenv("LESSCLOSE");
    ok_ = run_program({"tmux", "-L", socket_, "-f", "/dev/null", "new-session", "-d", "-s", "bench", "-x",
                      std::to_string(bench::kPagerColumns), "-y", "50"}) == 0;
  }
  ~Pager() {
    if (ok_) run_program({"tmux", "-L", socket_, "kill-server"});
  }
  bool ok() const { return ok_; }

  double time_to_end(const std::string &file) {
    const auto t0 = Clock::now();
    if (run_program({"tmux", "-L", socket_, "new-window", "-d", "-t", "bench:", "-n", "pager",
                    "cat '" + file + "' | less +G"}) != 0)
      return NAN;
    double seconds = NAN;
    while (Clock::now() - t0 < g_run_limit && !g_stop) {
      if (output_of({"tmux", "-L", socket_, "capture-pane", "-p", "-t", "bench:pager"}).find(bench::kReportEnd) !=
          std::string::npos) {
        seconds = seconds_since(t0);
        break;
      }
      usleep(5000);
    }
    run_program({"tmux", "-L", socket_, "kill-window", "-t", "bench:pager"});
    return seconds;
  }

 private:
  std::string socket_;
  bool ok_ = false;
};

double cat_to_file(const std::string &from, const std::string &to) {
  const int out = open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (out < 0) return NAN;
  const auto t0 = Clock::now();
  const int status = wait_program(spawn_program({"cat", from}, {.out = out}));
  const double s = seconds_since(t0);
  close(out);
  return status == 0 ? s : NAN;
}

double lp_raw(const std::string &file) {
  const auto t0 = Clock::now();
  if (run_program({"lp", "-d", kQueue, "-o", "raw", file}) != 0) return NAN;
  wait_until_cups_idle();
  return seconds_since(t0);
}

// ---- figures ------------------------------------------------------------------------

double median(std::vector<double> v) {
  v.erase(std::remove_if(v.begin(), v.end(), [](double d) { return std::isnan(d); }), v.end());
  if (v.empty()) return NAN;
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return NAN;
  std::sort(v.begin(), v.end());
  return v[static_cast<size_t>(std::ceil(p * v.size())) - 1];
}

std::string fmt(double v, const char *format = "%.2f") {
  if (std::isnan(v)) return "-";
  char buf[32];
  std::snprintf(buf, sizeof buf, format, v);
  return buf;
}

template <typename Get>
double median_of(const std::vector<ViewerFigures> &runs, Get get) {
  std::vector<double> v;
  for (const ViewerFigures &r : runs) v.push_back(get(r));
  return median(v);
}

std::vector<double> pooled(const std::vector<ViewerFigures> &runs, std::vector<double> ViewerFigures::*field) {
  std::vector<double> all;
  for (const ViewerFigures &r : runs) all.insert(all.end(), (r.*field).begin(), (r.*field).end());
  return all;
}

struct ShapeResult {
  bench::ReportShape shape;
  std::vector<ViewerFigures> runs;  // the runs that worked
  std::vector<double> pager;
  std::string error;
};

struct PrintResult {
  std::string label;
  std::vector<double> file, cat, queue_box, queue_job, lp;
  std::string error;
};

void print_tables(const std::vector<ShapeResult> &results, const std::vector<PrintResult> &prints, int runs) {
  double baseline = NAN;
  for (const ShapeResult &r : results)
    if (r.shape.key == "empty") baseline = median_of(r.runs, [](const ViewerFigures &f) { return f.rss_peak; });

  std::printf("\nThe viewer on an X display, from outside: %d run(s) per shape, medians; seconds from the start\n", runs);
  std::printf("%-38s %8s %10s | %6s %6s %6s %6s %6s | %7s %9s\n", "report", "MB", "lines", "window", "read", "Print",
              "box", "Alt+P", "less +G", "read/less");
  for (const ShapeResult &r : results) {
    const auto &s = r.shape;
    if (!r.error.empty() && r.runs.empty()) {
      std::printf("%-38s %8.1f %10llu | failed: %s\n", s.label.c_str(), s.bytes / 1e6,
                  static_cast<unsigned long long>(s.lines), r.error.c_str());
      continue;
    }
    const double read = median_of(r.runs, [](const ViewerFigures &f) { return f.read; });
    const double less = median(r.pager);
    std::printf("%-38s %8.1f %10llu | %6s %6s %6s %6s %6s | %7s %9s\n", s.label.c_str(), s.bytes / 1e6,
                static_cast<unsigned long long>(s.lines),
                fmt(median_of(r.runs, [](const ViewerFigures &f) { return f.window; })).c_str(), fmt(read).c_str(),
                fmt(median_of(r.runs, [](const ViewerFigures &f) { return f.enabled; })).c_str(),
                fmt(median_of(r.runs, [](const ViewerFigures &f) { return f.box; })).c_str(),
                fmt(median_of(r.runs, [](const ViewerFigures &f) { return f.print; })).c_str(), fmt(less).c_str(),
                fmt(read / less).c_str());
    if (!r.error.empty()) std::printf("%38s   (a run failed: %s)\n", "", r.error.c_str());
  }

  std::printf("\nMemory: peak resident (MB) against 1.3 x bytes + 16 bytes a line + the empty report's %s MB\n",
              fmt(baseline, "%.1f").c_str());
  std::printf("%-38s %9s %9s %9s %7s\n", "report", "loaded", "printed", "budget", "peak/budget");
  for (const ShapeResult &r : results) {
    if (r.runs.empty()) continue;
    const double budget = 1.3 * r.shape.bytes / 1e6 + 16.0 * r.shape.lines / 1e6 + baseline;
    const double peak = median_of(r.runs, [](const ViewerFigures &f) { return f.rss_peak; });
    std::printf("%-38s %9s %9s %9s %7s\n", r.shape.label.c_str(),
                fmt(median_of(r.runs, [](const ViewerFigures &f) { return f.rss_load; }), "%.1f").c_str(),
                fmt(peak, "%.1f").c_str(), fmt(budget, "%.1f").c_str(), fmt(peak / budget).c_str());
  }

  std::printf("\nAnswers to a resize every %lld ms (ms): while loading, and while printing to -NUL\n",
              static_cast<long long>(kProbeInterval.count()));
  std::printf("%-38s %7s %7s %7s %7s | %7s %7s %7s\n", "report", "probes", "median", "p95", "max", "probes", "p95",
              "max");
  for (const ShapeResult &r : results) {
    if (r.runs.empty()) continue;
    const auto load = pooled(r.runs, &ViewerFigures::answers_load);
    const auto print = pooled(r.runs, &ViewerFigures::answers_print);
    std::printf("%-38s %7zu %7s %7s %7s | %7zu %7s %7s\n", r.shape.label.c_str(), load.size(),
                fmt(percentile(load, 0.5), "%.1f").c_str(), fmt(percentile(load, 0.95), "%.1f").c_str(),
                fmt(percentile(load, 1.0), "%.1f").c_str(), print.size(), fmt(percentile(print, 0.95), "%.1f").c_str(),
                fmt(percentile(print, 1.0), "%.1f").c_str());
  }

  if (prints.empty()) return;
  std::printf("\nPrinting, seconds from Alt+P (the viewer) or from the start (the peers)\n");
  std::printf("%-38s %8s %8s %6s | %8s %8s %8s %6s\n", "report", "to file", "cat>file", "ratio", "queue box", "job done",
              "lp -o raw", "ratio");
  for (const PrintResult &p : prints) {
    if (!p.error.empty()) {
      std::printf("%-38s failed: %s\n", p.label.c_str(), p.error.c_str());
      continue;
    }
    const double file = median(p.file), cat = median(p.cat), job = median(p.queue_job), lp = median(p.lp);
    std::printf("%-38s %8s %8s %6s | %8s %8s %8s %6s\n", p.label.c_str(), fmt(file).c_str(), fmt(cat).c_str(),
                fmt(file / cat).c_str(), fmt(median(p.queue_box)).c_str(), fmt(job).c_str(), fmt(lp).c_str(),
                fmt(job / lp).c_str());
  }
}

}  // namespace

int main(int argc, char **argv) {
  Options opt;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--runs" && i + 1 < argc) opt.runs = std::max(1, std::atoi(argv[++i]));
    else if (a == "--shapes" && i + 1 < argc) opt.shapes = split_list(argv[++i]);
    else if (a == "--print-shapes" && i + 1 < argc) opt.print_shapes = split_list(argv[++i]);
    else if (a == "--dir" && i + 1 < argc) opt.dir = argv[++i];
    else if (a == "--keep") opt.keep = true;
    else if (a == "--program" && i + 1 < argc) opt.program = argv[++i];
    else if (a == "--limit" && i + 1 < argc) g_run_limit = std::chrono::seconds(std::max(1, std::atoi(argv[++i])));
    else {
      std::fprintf(stderr,
                   "usage: %s [--runs N] [--shapes KEY,...|all] [--print-shapes KEY,...|all|none] [--dir DIR] "
                   "[--keep] [--program PELORIN] [--limit SECONDS]\nshapes:",
                   argv[0]);
      for (const auto &s : bench::all_report_shapes()) std::fprintf(stderr, " %s", s.key.c_str());
      std::fprintf(stderr, "\n");
      return 2;
    }
  }
  struct sigaction sa = {};
  sa.sa_handler = on_signal;
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
  bench::XDisplay x;
  if (!x.connected()) {
    std::fprintf(stderr, "%s: no X display; run it under scripts/with-xvfb\n", argv[0]);
    return 1;
  }
  const bool temp_dir = opt.dir.empty();
  if (temp_dir) opt.dir = "/tmp/pelorin-display-bench-" + std::to_string(getpid());
  std::filesystem::create_directories(opt.dir);
  std::setvbuf(stdout, nullptr, _IOLBF, 0);

  std::optional<PrivateScheduler> scheduler;
  if (geteuid() == 0) scheduler.emplace().use();
  const bool queue = scheduler && scheduler->started();
  Pager pager;
  if (!pager.ok()) std::printf("tmux could not start: no figures for less +G\n");

  std::vector<ShapeResult> results;
  std::vector<PrintResult> prints;
  for (bench::ReportShape shape : bench::all_report_shapes()) {
    if (!opt.shapes.empty() && !listed(opt.shapes, shape.key) && shape.key != "empty") continue;
    ShapeResult r;
    if (!bench::write_report_shape(shape, opt.dir)) {
      std::fprintf(stderr, "cannot write the report %s into %s\n", shape.key.c_str(), opt.dir.c_str());
      return 1;
    }
    r.shape = shape;
    std::printf("%s: %.1f MB, %llu lines\n", shape.label.c_str(), shape.bytes / 1e6,
                static_cast<unsigned long long>(shape.lines));
    for (int run = 0; run < opt.runs && !g_stop; ++run) {
      ViewerFigures f = run_viewer(x, opt.program, shape, "-NUL", opt.dir + "/ini");
      if (pager.ok() && shape.key != "empty") r.pager.push_back(pager.time_to_end(shape.file));
      std::printf("  run %d: read %s s, Print %s s, box %s s, peak %s MB, slowest answer %s ms, less +G %s s%s%s\n",
                  run + 1, fmt(f.read).c_str(), fmt(f.enabled).c_str(), fmt(f.box).c_str(),
                  fmt(f.rss_peak, "%.1f").c_str(),
                  fmt(std::fmax(percentile(f.answers_load, 1.0), percentile(f.answers_print, 1.0)), "%.0f").c_str(),
                  fmt(r.pager.empty() ? NAN : r.pager.back()).c_str(), f.error.empty() ? "" : "; ", f.error.c_str());
      if (f.error.empty()) r.runs.push_back(std::move(f));
      else r.error = f.error;
    }
    results.push_back(std::move(r));

    if (g_stop) break;
    if (!listed(opt.print_shapes, shape.key)) continue;
    PrintResult p;
    p.label = shape.label;
    const std::string printed = opt.dir + "/printed.prn", copy = opt.dir + "/copy.prn";
    for (int run = 0; run < opt.runs && p.error.empty() && !g_stop; ++run) {
      ViewerFigures f = run_viewer(x, opt.program, shape, "-" + printed, opt.dir + "/ini");
      p.error = f.error;
      p.file.push_back(f.print);
      p.cat.push_back(cat_to_file(shape.file, copy));
      if (!queue || !p.error.empty()) continue;
      f = run_viewer(x, opt.program, shape, std::string("+") + kQueue, opt.dir + "/ini");
      p.error = f.error;
      p.queue_box.push_back(f.print);
      p.queue_job.push_back(f.job);
      if (std::filesystem::file_size(scheduler->output_file(kQueue)) != std::filesystem::file_size(printed))
        p.error = "the queue's job and the file differ in size";
      p.lp.push_back(lp_raw(printed));
    }
    std::filesystem::remove(printed);
    std::filesystem::remove(copy);
    prints.push_back(std::move(p));
  }
  if (!queue) std::printf("(no private scheduler: not root, or it did not start; no queue figures)\n");
  print_tables(results, prints, opt.runs);

  if (!opt.keep) {
    for (const ShapeResult &r : results) std::filesystem::remove(r.shape.file);
    std::filesystem::remove_all(opt.dir + "/ini");
    if (temp_dir) std::filesystem::remove_all(opt.dir);
  }
  return 0;
}
