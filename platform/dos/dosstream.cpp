// Device names as streams: PRN and LPT1..LPT9 print raw through the spooler calls to
// the default queue, NUL discards, anything else is a file.
#include "dos/dosstream.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string>

#include "spl/pmspl.h"

namespace {

ssize_t job_write(void *cookie, const char *buf, size_t size) {
  HSPL hspl = static_cast<HSPL>(reinterpret_cast<uintptr_t>(cookie));
  for (size_t done = 0; done < size;) {
    size_t chunk = std::min<size_t>(size - done, INT32_MAX);
    if (!SplQmWrite(hspl, static_cast<LONG>(chunk), buf + done)) {
      errno = EIO;
      return -1;
    }
    done += chunk;
  }
  return static_cast<ssize_t>(size);
}

// Ends the job; fclose fails when the job failed at any point.
int job_close(void *cookie) {
  HSPL hspl = static_cast<HSPL>(reinterpret_cast<uintptr_t>(cookie));
  ULONG job_id = SplQmEndDoc(hspl);
  SplQmClose(hspl);
  if (job_id) return 0;
  errno = EIO;
  return EOF;
}

// Opens a raw job on the default queue as a write-only stream named after the device.
FILE *open_printer(const char *device, const char *mode) {
  if ((mode[0] != 'w' && mode[0] != 'a') || std::strchr(mode, '+')) {
    errno = EINVAL;
    return nullptr;
  }
  char queue[256] = {0};
  SPLERR err = SplQueryDefaultQueue(queue, sizeof queue);
  if (err) {
    errno = err == NERR_QNotFound ? ENODEV : EIO;
    return nullptr;
  }
  DEVOPENSTRUC dop{};
  dop.pszLogAddress = queue;
  dop.pszDataType = "PM_Q_RAW";
  HSPL hspl = SplQmOpen("*", 4, &dop);
  if (!hspl) {
    errno = EIO;
    return nullptr;
  }
  if (!SplQmStartDoc(hspl, device)) {
    SplQmClose(hspl);
    errno = EIO;
    return nullptr;
  }
  cookie_io_functions_t io{};
  io.write = job_write;
  io.close = job_close;
  FILE *stream = fopencookie(reinterpret_cast<void *>(static_cast<uintptr_t>(hspl)), mode, io);
  if (!stream) SplQmClose(hspl);  // cancels the started job
  return stream;
}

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
      return open_printer(name, mode);
    case DOSDEV_NUL:
      return std::fopen("/dev/null", mode);
    default:
      return std::fopen(name, mode);
  }
}
