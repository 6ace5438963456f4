// Trace client: formats like printf, collects the text per thread and sends each
// finished line as one datagram to the monitor's Unix socket.
#include "printf/pmprintf.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// A line longer than this is sent in pieces; a datagram this size always fits.
constexpr size_t kMaxDatagram = 4096;

struct TraceSocket {
  int fd = -1;
  sockaddr_un addr{};
  socklen_t addrlen = 0;
  TraceSocket() {
    char path[sizeof addr.sun_path];
    PmPrintfSocketPath(path, sizeof path);
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path, sizeof path);
    addrlen = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + std::strlen(path) + 1);
    fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  }
  ~TraceSocket() {
    if (fd >= 0) close(fd);
  }
  void send(const char *data, size_t len) const {
    if (fd < 0) return;
    // No monitor, a full monitor queue or any other failure: the line is dropped.
    (void)sendto(fd, data, len, MSG_DONTWAIT | MSG_NOSIGNAL, reinterpret_cast<const sockaddr *>(&addr),
                 addrlen);
  }
};

const TraceSocket &trace_socket() {
  static const TraceSocket s;
  return s;
}

void flush_lines(std::string &pending) {
  size_t start = 0;
  for (;;) {
    size_t nl = pending.find('\n', start);
    if (nl == std::string::npos) break;
    size_t len = nl + 1 - start;
    for (size_t off = 0; off < len; off += kMaxDatagram)
      trace_socket().send(pending.data() + start + off, std::min(kMaxDatagram, len - off));
    start = nl + 1;
  }
  pending.erase(0, start);
  if (pending.size() > kMaxDatagram) {  // an unfinished line that keeps growing
    trace_socket().send(pending.data(), kMaxDatagram);
    pending.erase(0, kMaxDatagram);
  }
}

}  // namespace

extern "C" char *PmPrintfSocketPath(char *buf, size_t size) {
  if (size == 0) return buf;
  const char *explicit_path = std::getenv("PMPRINTF_SOCKET");
  const char *runtime_dir = std::getenv("XDG_RUNTIME_DIR");
  if (explicit_path && *explicit_path)
    std::snprintf(buf, size, "%s", explicit_path);
  else if (runtime_dir && *runtime_dir)
    std::snprintf(buf, size, "%s/pmprintf.sock", runtime_dir);
  else
    std::snprintf(buf, size, "/tmp/pmprintf-%u.sock", static_cast<unsigned>(getuid()));
  return buf;
}

extern "C" int PmPrintf(const char *format, ...) {
  int saved_errno = errno;
  char small[256];
  va_list ap;
  va_start(ap, format);
  int n = std::vsnprintf(small, sizeof small, format, ap);
  va_end(ap);
  if (n < 0) {
    errno = saved_errno;
    return n;
  }
  thread_local std::string pending;
  if (static_cast<size_t>(n) < sizeof small) {
    pending.append(small, static_cast<size_t>(n));
  } else {
    std::string big(static_cast<size_t>(n) + 1, '\0');
    va_start(ap, format);
    std::vsnprintf(big.data(), big.size(), format, ap);
    va_end(ap);
    pending.append(big.data(), static_cast<size_t>(n));
  }
  flush_lines(pending);
  errno = saved_errno;
  return n;
}
