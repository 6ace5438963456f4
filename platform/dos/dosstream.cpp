// Device names as streams: PRN and LPT1..LPT9 print raw through the spooler calls to
// the default queue, NUL discards, anything else is a file or special file. A stream
// opened for writing keeps its destination's promise at fclose: the file is replaced
// or the job ended only when every write succeeded; otherwise nothing of it stays.
#include "dos/dosstream.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "dos/internal/stream_sink.h"

namespace {

struct Cookie {
  std::unique_ptr<dos::StreamSink> sink;
  FILE *stream = nullptr;
  int error = 0;           // errno of the first failed write: the stream is then only dropped
  bool abandoned = false;  // DosAbandonStream closes it
};

// The streams with a sink, so that DosAbandonStream can find theirs.
std::mutex g_streams_mutex;
std::unordered_map<FILE *, Cookie *> g_streams;

ssize_t cookie_write(void *c, const char *buf, size_t size) {
  auto *cookie = static_cast<Cookie *>(c);
  if (cookie->abandoned) return static_cast<ssize_t>(size);  // the flush of a stream being dropped
  if (cookie->error) {
    errno = cookie->error;
    return -1;
  }
  if (!cookie->sink->write(buf, size)) {
    cookie->error = errno;
    return -1;
  }
  return static_cast<ssize_t>(size);
}

int cookie_close(void *c) {
  std::unique_ptr<Cookie> cookie(static_cast<Cookie *>(c));
  {
    std::lock_guard lock(g_streams_mutex);
    g_streams.erase(cookie->stream);
  }
  if (cookie->abandoned || cookie->error) {
    cookie->sink->abandon();
    if (cookie->abandoned) return 0;
    errno = cookie->error;
    return EOF;
  }
  return cookie->sink->finish() ? 0 : EOF;
}

FILE *stream_on(std::unique_ptr<dos::StreamSink> sink, const char *mode) {
  if (!sink) return nullptr;
  auto cookie = std::make_unique<Cookie>();
  cookie->sink = std::move(sink);
  cookie_io_functions_t io{};
  io.write = cookie_write;
  io.close = cookie_close;
  std::lock_guard lock(g_streams_mutex);
  FILE *stream = fopencookie(cookie.get(), mode, io);
  if (!stream) return nullptr;  // the sink's destructor drops what it opened
  cookie->stream = stream;
  g_streams.emplace(stream, cookie.release());
  return stream;
}

bool write_only(const char *mode) { return (mode[0] == 'w' || mode[0] == 'a') && !std::strchr(mode, '+'); }

}  // namespace

extern "C" int DosDeviceOf(const char *name) {
  std::string upper(name ? name : "");
  if (!upper.empty() && upper.back() == ':') upper.pop_back();
  for (char &c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (upper == "PRN") return DOSDEV_PRINTER;
  if (upper.size() == 4 && upper.compare(0, 3, "LPT") == 0 && upper[3] >= '1' && upper[3] <= '9')
    return DOSDEV_PRINTER;
  if (upper == "NUL") return DOSDEV_NUL;
  return DOSDEV_FILE;
}

extern "C" FILE *DosOpenStream(const char *name, const char *mode) {
  if (!name || !mode) {
    errno = EINVAL;
    return nullptr;
  }
  switch (DosDeviceOf(name)) {
    case DOSDEV_PRINTER:
      if (!write_only(mode)) {
        errno = EINVAL;
        return nullptr;
      }
      return stream_on(dos::open_printer_sink(name), mode);
    case DOSDEV_NUL:
      return std::fopen("/dev/null", mode);
    default:
      break;
  }
  if (mode[0] == 'w' && write_only(mode)) return stream_on(dos::open_file_sink(name), mode);
  return std::fopen(name, mode);
}

extern "C" int DosAbandonStream(FILE *stream) {
  if (!stream) return 0;
  {
    std::lock_guard lock(g_streams_mutex);
    auto it = g_streams.find(stream);
    if (it != g_streams.end()) it->second->abandoned = true;
  }
  std::fclose(stream);
  return 0;
}
