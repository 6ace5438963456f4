// Sending a large report to a raw CUPS queue: the output channel, fed line by line,
// against `lp -o raw` of the same bytes, and the channel to a file for comparison.
// Starts a private scheduler (scripts/cups-test-server) in a temporary directory and
// prints, per way: seconds until the data was sent, seconds until the job completed,
// and the throughput. Run as root, as the scheduler script requires.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "private_scheduler.h"
#include "process_figures.h"
#include "viewer/ViewOut.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr size_t kReportBytes = 60u << 20;
const char kQueue[] = "raw1";

// Report lines of 60 to 120 bytes with an escape sequence now and then.
std::vector<std::string> make_report() {
  std::mt19937 rng(42);
  std::vector<std::string> lines;
  size_t total = 0;
  while (total < kReportBytes) {
    std::string line(60 + rng() % 61, ' ');
    for (char &c : line) c = static_cast<char>('!' + rng() % 94);
    if (rng() % 10 == 0) line.replace(0, 3, "\x1b(s");
    total += line.size() + 2;
    lines.push_back(std::move(line));
  }
  return lines;
}

void report(const char *way, double sent, double done, uintmax_t bytes) {
  std::printf("%-34s sent %6.2f s  completed %6.2f s  %7.1f MiB/s  (%ju bytes)\n", way, sent, done,
              bytes / done / (1 << 20), bytes);
}

void through_channel(const char *way, int use_queue, const std::string &dest,
                     const std::vector<std::string> &lines, const std::string &output) {
  auto start = Clock::now();
  if (!out_open(use_queue, dest.c_str(), "benchmark report")) {
    std::printf("%s: out_open failed\n", way);
    return;
  }
  for (const std::string &line : lines) out_string(line.c_str());
  if (!out_close()) std::printf("%s: FAILED: %s\n", way, out_error());
  double sent = seconds_since(start);
  if (use_queue) wait_until_cups_idle();
  report(way, sent, seconds_since(start), std::filesystem::file_size(output));
}

}  // namespace

int main() {
  PrivateScheduler scheduler;
  if (!scheduler.started()) {
    std::printf("could not start the private scheduler\n");
    return 1;
  }
  scheduler.use();
  std::string queue_output = scheduler.output_file(kQueue);

  std::vector<std::string> lines = make_report();
  std::printf("report: %zu lines, %zu MiB\n", lines.size(), kReportBytes >> 20);

  std::string file = scheduler.dir() + "/report.prn";
  for (int round = 0; round < 2; ++round) {
    through_channel("channel to a queue", 1, kQueue, lines, queue_output);
    through_channel("channel to a file", 0, file, lines, file);
    auto start = Clock::now();
    run_program({"lp", "-d", kQueue, "-o", "raw", "-s", file});
    double sent = seconds_since(start);
    wait_until_cups_idle();
    report("lp -o raw of the same bytes", sent, seconds_since(start),
           std::filesystem::file_size(queue_output));
  }
  return 0;
}
