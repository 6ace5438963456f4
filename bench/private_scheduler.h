// What the printing benchmarks share: programs run without a shell, and a private
// CUPS scheduler (scripts/cups-test-server) in a directory of its own, with the raw
// queues raw1 (the default) and raw2, for as long as the benchmark runs.
#ifndef PELORIN_BENCH_PRIVATE_SCHEDULER_H
#define PELORIN_BENCH_PRIVATE_SCHEDULER_H

#include <cups/cups.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

extern char **environ;

namespace bench {

// Starts a program (no shell), with its standard output on stdout_fd and its
// standard input on stdin_fd unless they are -1; its process id, or -1.
inline pid_t spawn(std::vector<std::string> args, int stdout_fd = -1, int stdin_fd = -1) {
  std::vector<char *> argv;
  for (std::string &a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (stdout_fd != -1) posix_spawn_file_actions_adddup2(&actions, stdout_fd, 1);
  if (stdin_fd != -1) posix_spawn_file_actions_adddup2(&actions, stdin_fd, 0);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// Waits for a program started by spawn; its exit status, -1 when it did not exit.
inline int wait_for(pid_t pid) {
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs a program to its end, its output discarded; its exit status.
inline int run(std::vector<std::string> args) {
  const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  const int status = wait_for(spawn(std::move(args), null));
  close(null);
  return status;
}

// The private scheduler, started in a fresh directory under /tmp and stopped (by the
// script, by its PID) at the end; this process's CUPS calls go to it.
class PrivateScheduler {
 public:
  PrivateScheduler() : dir_("/tmp/pelorin-bench-" + std::to_string(getpid())) {
    started_ = run({script_, "start", dir_}) == 0;
    setenv("CUPS_SERVER", (dir_ + "/sock").c_str(), 1);
    unsetenv("PRINTER");
    unsetenv("LPDEST");
  }
  ~PrivateScheduler() {
    run({script_, "stop", dir_});
    std::filesystem::remove_all(dir_);
  }
  PrivateScheduler(const PrivateScheduler &) = delete;
  PrivateScheduler &operator=(const PrivateScheduler &) = delete;

  bool started() const { return started_; }
  const std::string &dir() const { return dir_; }
  // The file that receives the bytes of each completed job of the queue.
  std::string output_file(const std::string &queue) const { return dir_ + "/out/" + queue; }

  // Waits until no job is pending or printing.
  static void wait_until_idle() {
    for (;;) {
      cups_job_t *jobs = nullptr;
      const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ACTIVE);
      cupsFreeJobs(n, jobs);
      if (n <= 0) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

 private:
  std::string script_ = PELORIN_SOURCE_DIR "/scripts/cups-test-server";
  std::string dir_;
  bool started_;
};

}  // namespace bench

#endif
