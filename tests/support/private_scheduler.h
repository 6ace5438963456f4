// A private CUPS scheduler of a test's or a benchmark's own (scripts/cups-test-server)
// in a fresh directory, with the raw queues raw1 (the default) and raw2, and waiting
// for a scheduler's jobs. Users link libcups and define PELORIN_SOURCE_DIR.
#ifndef PELORIN_TESTS_PRIVATE_SCHEDULER_H
#define PELORIN_TESTS_PRIVATE_SCHEDULER_H

#include <arpa/inet.h>
#include <cups/cups.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "scratch_dir.h"
#include "child_process.h"
#include "watchdog.h"

// A port of 127.0.0.1 that nothing listens on now; 0 when none is found.
inline int free_loopback_port() {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof addr;
  const bool found = fd >= 0 && bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0 &&
                     getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &size) == 0;
  if (fd >= 0) close(fd);
  return found ? ntohs(addr.sin_port) : 0;
}

// Started at construction in dir (none given: a fresh directory, removed with it),
// stopped at the latest at destruction. It listens on its Unix socket, and with
// Listen::AlsoLoopbackTcp also on a free TCP port of 127.0.0.1 where it shares its
// queues, as another machine's scheduler would.
class PrivateScheduler {
 public:
  enum class Listen { SocketOnly, AlsoLoopbackTcp };

  explicit PrivateScheduler(std::string dir = {}, Listen listen = Listen::SocketOnly)
      : dir_(dir.empty() ? own_dir_.emplace().path() : std::move(dir)) {
    // Another process may take the free port before the scheduler does: try again.
    for (int attempt = 0; attempt < 3 && !started_; ++attempt) {
      if (listen == Listen::AlsoLoopbackTcp) port_ = free_loopback_port();
      started_ = run_script("start") == 0;
    }
  }
  ~PrivateScheduler() { stop(); }
  PrivateScheduler(const PrivateScheduler &) = delete;
  PrivateScheduler &operator=(const PrivateScheduler &) = delete;

  bool started() const { return started_; }
  const std::string &dir() const { return dir_; }
  std::string socket() const { return dir_ + "/sock"; }
  // Its TCP address "127.0.0.1:port" (Listen::AlsoLoopbackTcp), and the port.
  std::string tcp_address() const { return "127.0.0.1:" + std::to_string(port_); }
  int port() const { return port_; }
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
    if (port_ && std::string(command) == "start")
      return run_program({PELORIN_SOURCE_DIR "/scripts/cups-test-server", command, dir_, "--tcp", std::to_string(port_)});
    return run_program({PELORIN_SOURCE_DIR "/scripts/cups-test-server", command, dir_});
  }

  std::optional<ScratchDir> own_dir_;  // declared first: dir_ may be its path
  std::string dir_;
  int port_ = 0;
  bool started_ = false;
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
