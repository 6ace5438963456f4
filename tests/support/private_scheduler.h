// A private CUPS scheduler of a test's or a benchmark's own (scripts/cups-test-server)
// in a fresh directory, with the raw queues raw1 (the default) and raw2, and waiting
// for a scheduler's jobs. Users link libcups and define PELORIN_SOURCE_DIR.
#ifndef PELORIN_TESTS_PRIVATE_SCHEDULER_H
#define PELORIN_TESTS_PRIVATE_SCHEDULER_H

#include <cups/cups.h>
#include <stdlib.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "scratch_dir.h"
#include "child_process.h"
#include "watchdog.h"

// Started at construction in dir (none given: a fresh directory, removed with it),
// stopped at the latest at destruction.
class PrivateScheduler {
 public:
  explicit PrivateScheduler(std::string dir = {})
      : dir_(dir.empty() ? own_dir_.emplace().path() : std::move(dir)), started_(run_script("start") == 0) {}
  ~PrivateScheduler() { stop(); }
  PrivateScheduler(const PrivateScheduler &) = delete;
  PrivateScheduler &operator=(const PrivateScheduler &) = delete;

  bool started() const { return started_; }
  const std::string &dir() const { return dir_; }
  std::string socket() const { return dir_ + "/sock"; }
  // The file that receives the bytes of each completed job of the queue.
  std::string output_file(const std::string &queue) const { return dir_ + "/out/" + queue; }
  // Points this process's CUPS calls here, without PRINTER or LPDEST to override the
  // default queue.
  void use() const {
    setenv("CUPS_SERVER", socket().c_str(), 1);
    unsetenv("PRINTER");
    unsetenv("LPDEST");
  }
  void stop() {
    if (started_) run_script("stop");
    started_ = false;
  }

 private:
  int run_script(const char *command) {
    return run_program({PELORIN_SOURCE_DIR "/scripts/cups-test-server", command, dir_});
  }

  std::optional<ScratchDir> own_dir_;  // declared first: dir_ may be its path
  std::string dir_;
  bool started_;
};

// Waits until the scheduler that this process's CUPS calls go to has no job pending or
// printing; a watchdog ends the process after 30 s.
inline void wait_until_cups_idle() {
  Watchdog dog(std::chrono::seconds(30), "waiting for the scheduler's jobs");
  for (;;) {
    cups_job_t *jobs = nullptr;
    const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ACTIVE);
    cupsFreeJobs(n, jobs);
    if (n <= 0) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

#endif
