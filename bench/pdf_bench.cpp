// Benchmark of Save as PDF: a report of 10,000 lines (or as many as the first argument
// says; about 70 bytes each, a form feed, a bold heading and a double rule every 60
// lines) read through a pipe into the headless report list, then saved as a PDF by the
// Save as PDF job, as the menu command starts it, three times. Prints, per save, the
// seconds from the command to the outcome box (and the processor time it took), the
// document's size and pages, and the memory that saving added at its peak.
#include <sys/resource.h>
#include <unistd.h>

#include <QGuiApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "intake_window.h"
#include "pdf_tools.h"
#include "pm/internal/core.h"
#include "process_figures.h"
#include "scratch_dir.h"
#include "viewer/ViewPdf.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr long kPageLines = 60;

// The processor time of the whole process so far, which a busy machine stretches less
// than the wall-clock time.
double cpu_seconds() {
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  return ru.ru_utime.tv_sec + ru.ru_stime.tv_sec + (ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
}

std::string make_report(long lines) {
  std::string report;
  char line[160];
  const std::string rule(70, '\xCD');
  for (long i = 0; i < lines; ++i) {
    int n;
    if (i % kPageLines == 0) {
      n = std::snprintf(line, sizeof line, "\f\x1B(s3BACME SUPPLY CO. - MONTHLY SALES BY ITEM\x1B(s0B        PAGE %6ld\n",
                        i / kPageLines + 1);
    } else if (i % kPageLines == 1) {
      n = std::snprintf(line, sizeof line, "%s\n", rule.c_str());
    } else {
      n = std::snprintf(line, sizeof line, "%08ld  WIDGET, STEEL, %3ld MM  %6ld PCS  %9ld.%02ld  %11ld.%02ld\n", i,
                        i % 97 + 3, i % 5000, i % 100000, i % 100, i * 7 % 10000000, i % 100);
    }
    report.append(line, n);
  }
  return report;
}

}  // namespace

int main(int argc, char **argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  const long lines = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 10000;
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  int qt_argc = 1;
  QGuiApplication app(qt_argc, argv);  // the fonts, as the display driver provides them
  ScratchDir home;
  setenv("HOME", home.path().c_str(), 1);
  setenv("XDG_CONFIG_HOME", home.file("config").c_str(), 1);
  std::filesystem::create_directory(home.file("Documents"));

  HAB hab = WinInitialize(0);
  WinCreateMsgQueue(hab, 0);
  WinRegisterClass(hab, "Client", WinDefWindowProc, 0, 0);
  const IntakeWindow w = make_intake_window("Client");
  // The shell values that the job's message boxes read.
  GpfRegisterApplication(&PelorinApplication);
  habMainTask = hab;
  std::strcpy(Swctl.szSwtitle, "Report Preview");
  std::strcpy(title, "benchmark report ");

  const std::string report = make_report(lines);
  int report_pipe[2];
  if (pipe(report_pipe) != 0) return 1;
  std::thread writer([&report, fd = report_pipe[1]] {
    for (size_t done = 0; done < report.size();) {
      const ssize_t n = write(fd, report.data() + done, report.size() - done);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    close(fd);
  });
  dup2(report_pipe[0], 0);
  close(report_pipe[0]);
  start_reader(w.client);
  serve_until_reader_ends(hab);
  writer.join();
  std::printf("report: %ld lines (%.1f MB), %ld items in the list\n", lines, report.size() / 1e6,
              static_cast<long>(LONGFROMMR(WinSendMsg(w.list, LM_QUERYITEMCOUNT, nullptr, nullptr))));

  const std::string pdf = home.file("Documents/benchmark report.pdf");
  for (int round = 1; round <= 3; ++round) {
    std::filesystem::remove(pdf);
    pm::clear_recordings();
    const double rss_before = memory_mib("VmRSS:");
    reset_peak_memory();
    const auto start = Clock::now();
    const double cpu_before = cpu_seconds();
    GPFPARMS parms = {};
    parms.hwnd = w.client;
    view_pdf(&parms);
    serve_until(hab, [start] { return !pm::recorded_message_boxes().empty() || seconds_since(start) > 600; });
    const double seconds = seconds_since(start), cpu = cpu_seconds() - cpu_before;
    const auto boxes = pm::recorded_message_boxes();
    const bool saved = !boxes.empty() && boxes[0].id == ID_MSG_PDFSAVED;
    std::printf("save as PDF, round %d: %5.2f s (processor %.2f s)  %7.1f KiB  %s pages  peak memory +%.1f MiB%s\n",
                round, seconds, cpu,
                saved ? std::filesystem::file_size(pdf) / 1024.0 : 0.0, pdf_info(pdf, "Pages").c_str(),
                memory_mib("VmHWM:") - rss_before, saved ? "" : "  FAILED");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the job's thread ends
  }
  WinDestroyWindow(w.frame);
  return 0;
}
