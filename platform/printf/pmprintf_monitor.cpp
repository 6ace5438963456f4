// pmprintf: the trace monitor. Binds the trace socket and prints every line that the
// programs send, until it is interrupted. It never takes a path from someone else: a
// file that is not a socket is left alone, and so is a socket on which another
// monitor still answers; only a stale socket, whose monitor ended without removing
// it, is replaced.
#include "printf/pmprintf.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "gpf/gpfcmdline.h"

namespace {

volatile std::sig_atomic_t g_stop = 0;
void on_signal(int) { g_stop = 1; }

const char kUsage[] =
    "Usage: pmprintf [SOCKET]\n"
    "       pmprintf --help | --version\n"
    "\n"
    "Prints every trace line that the Pelorin programs send, until interrupted.\n"
    "The socket is SOCKET, else $PMPRINTF_SOCKET, else $XDG_RUNTIME_DIR/pmprintf.sock,\n"
    "else /tmp/pmprintf-UID.sock.\n"
    "\n"
    "See pmprintf(1).\n";
const GPFCOMMANDLINE kCommandLine = {"pmprintf", kUsage, nullptr};

// True when a datagram socket at addr has a receiver. A socket file whose monitor has
// gone refuses the connection.
bool someone_answers(const sockaddr_un &addr, std::string &why) {
  int probe = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (probe < 0) {
    why = std::strerror(errno);
    return true;
  }
  int rc = connect(probe, reinterpret_cast<const sockaddr *>(&addr), sizeof addr);
  int err = errno;
  close(probe);
  if (rc == 0) {
    why = "another monitor is listening there";
    return true;
  }
  if (err == ECONNREFUSED) return false;
  why = err == EPROTOTYPE ? "a socket of another kind is there" : std::strerror(err);
  return true;
}

// Binds fd to addr; see the top of the file for what may be replaced. False with the
// reason in why.
bool bind_monitor_socket(int fd, const sockaddr_un &addr, std::string &why) {
  const auto *sa = reinterpret_cast<const sockaddr *>(&addr);
  mode_t old_mask = umask(077);  // traces are for the user who runs the monitor
  int rc = bind(fd, sa, sizeof addr);
  if (rc < 0 && errno == EADDRINUSE) {
    struct stat st;
    if (lstat(addr.sun_path, &st) != 0) {
      why = std::strerror(errno);
    } else if (!S_ISSOCK(st.st_mode)) {
      why = "it is not a socket";
    } else if (!someone_answers(addr, why)) {
      if (unlink(addr.sun_path) == 0 || errno == ENOENT) rc = bind(fd, sa, sizeof addr);
      if (rc < 0) why = std::strerror(errno);
    }
  } else if (rc < 0) {
    why = std::strerror(errno);
  }
  umask(old_mask);
  return rc == 0;
}

}  // namespace

int main(int argc, char **argv) {
  if (int status = GpfAnswerCommandLine(&kCommandLine, argc, argv); status >= 0) return status;
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  char default_path[4096];
  std::string path = argc > 1 ? argv[1] : PmPrintfSocketPath(default_path, sizeof default_path);
  // A cut path would be another file.
  if (path.size() >= sizeof addr.sun_path) {
    std::fprintf(stderr, "pmprintf: cannot listen on %s: the path is too long\n", path.c_str());
    return 1;
  }
  std::memcpy(addr.sun_path, path.data(), path.size());

  int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    std::perror("pmprintf: socket");
    return 1;
  }
  std::string why;
  if (!bind_monitor_socket(fd, addr, why)) {
    std::fprintf(stderr, "pmprintf: cannot listen on %s: %s\n", addr.sun_path, why.c_str());
    return 1;
  }
  // At the end the path is removed only if it is still ours.
  struct stat bound {};
  lstat(addr.sun_path, &bound);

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
  struct stat now {};
  if (lstat(addr.sun_path, &now) == 0 && now.st_dev == bound.st_dev && now.st_ino == bound.st_ino)
    unlink(addr.sun_path);
  close(fd);
  return 0;
}
