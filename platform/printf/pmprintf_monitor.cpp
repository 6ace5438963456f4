// pmprintf: the trace monitor. Binds the trace socket and prints every line that the
// programs send, until it is interrupted.
#include "printf/pmprintf.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace {
volatile std::sig_atomic_t g_stop = 0;
void on_signal(int) { g_stop = 1; }
}  // namespace

int main(int argc, char **argv) {
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  if (argc > 1)
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", argv[1]);
  else
    PmPrintfSocketPath(addr.sun_path, sizeof addr.sun_path);

  int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    std::perror("pmprintf: socket");
    return 1;
  }
  unlink(addr.sun_path);
  mode_t old_mask = umask(077);  // traces are for the user who runs the monitor
  int rc = bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr);
  umask(old_mask);
  if (rc < 0) {
    std::fprintf(stderr, "pmprintf: cannot listen on %s: %s\n", addr.sun_path, std::strerror(errno));
    return 1;
  }
  struct sigaction sa {};
  sa.sa_handler = on_signal;
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
  std::fprintf(stderr, "pmprintf: listening on %s\n", addr.sun_path);

  char buf[65536];
  while (!g_stop) {
    ssize_t n = recv(fd, buf, sizeof buf, 0);
    if (n < 0) continue;  // interrupted: the loop checks the stop flag
    std::fwrite(buf, 1, static_cast<size_t>(n), stdout);
    std::fflush(stdout);
  }
  close(fd);
  unlink(addr.sun_path);
  return 0;
}
