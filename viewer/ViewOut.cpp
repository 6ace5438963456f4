// The output channel. One channel per process, used by the print job thread alone.
#include "ViewOut.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "dos/dosstream.h"
#include "printf/pmprintf.h"
#include "spl/pmspl.h"

namespace {

// Large enough that a queue or a disk sees a few hundred writes for a long report,
// not two per line.
constexpr size_t kBufferSize = 256 * 1024;

// The destination's qflag as the channel was opened last: non-zero for a queue.
int channel_qflag = 0;
HSPL hspl = 0;         // the open queue job
FILE *fpr = nullptr;   // the open device or file
char driver_name[256]; // driver of the queue looked up last

std::unique_ptr<char[]> buffer;  // bytes not yet handed to the destination
size_t used = 0;
bool failed = false;     // a write or the open failed: the channel takes no more bytes
std::string dest_name;   // the destination as the caller named it
std::string error_text;  // what went wrong, once failed

// The queue's driver name in driver_name, or null when the queue cannot be used.
const char *qdriver(const char *qname) {
  std::memset(driver_name, 0, sizeof driver_name);
  ULONG needed = 0;
  SPLERR rc = SplQueryQueue(nullptr, qname, 3, nullptr, 0, &needed);
  if (rc != NERR_BufTooSmall && rc != ERROR_MORE_DATA) return nullptr;
  if (needed == 0) return driver_name;
  std::unique_ptr<BYTE[]> buf(new BYTE[needed]);
  // The record is read only from a buffer that the spooler filled.
  if (SplQueryQueue(nullptr, qname, 3, buf.get(), needed, &needed) != 0) return nullptr;
  const PRQINFO3 *info = reinterpret_cast<const PRQINFO3 *>(buf.get());
  if (info->pszDriverName) std::strncpy(driver_name, info->pszDriverName, sizeof driver_name - 1);
  return driver_name;
}

// A queue handle with its document started, or 0; a handle whose document cannot be
// started is closed, since nothing later would close it.
HSPL qopen(const char *qname, const char *driver, const char *title) {
  DEVOPENSTRUC dop{};
  dop.pszLogAddress = qname;
  dop.pszDriverName = driver;
  dop.pdriv = nullptr;
  dop.pszDataType = "PM_Q_RAW";
  dop.pszComment = title;
  HSPL handle = SplQmOpen("*", 4, &dop);
  if (!handle) return 0;
  if (!SplQmStartDoc(handle, title)) {
    SplQmClose(handle);
    return 0;
  }
  return handle;
}

// Ends the document and closes the queue; the job id, 0 when ending it failed (the
// document is then dropped).
ULONG qclose() {
  ULONG job_id = SplQmEndDoc(hspl);
  SplQmClose(hspl);
  return job_id;
}

// A file system's or device's failure in a few words.
std::string errno_words(int err) {
  switch (err) {
    case ENOSPC: return "disk full";
    case EDQUOT: return "disk quota exceeded";
    case EFBIG: return "file too large";
    case EACCES:
    case EPERM: return "permission denied";
    case ENOENT: return "no such file or directory";
    case ENOTDIR: return "a part of the path is not a directory";
    case EISDIR: return "it is a directory";
    case EROFS: return "read-only file system";
    case ENXIO: return "nothing is reading from it";
    case EPIPE: return "its reader went away";
    case ENAMETOOLONG: return "name too long";
    case EIO: return "input/output error";
    default: return std::strerror(err);
  }
}

// Notes the failure: the spooler's own words when it had a say (a queue, or a printer
// device), else the file system's.
void fail(const char *doing, int err) {
  failed = true;
  char text[512] = {0};
  const bool spooler = SplQueryLastError(text, sizeof text) != 0;
  if (channel_qflag)
    error_text = spooler ? text : "queue '" + dest_name + "' cannot be used";
  else if (spooler)
    error_text = dest_name + ": " + text;
  else
    error_text = std::string("cannot ") + doing + " '" + dest_name + "': " + errno_words(err);
}

void release() {
  hspl = 0;
  fpr = nullptr;
  buffer.reset();
  used = 0;
}

// Hands bytes to the destination.
bool deliver(const char *data, size_t size) {
  if (channel_qflag) {
    for (size_t done = 0; done < size;) {
      const size_t chunk = std::min<size_t>(size - done, INT32_MAX);
      if (!SplQmWrite(hspl, static_cast<LONG>(chunk), data + done)) {
        fail("write to", EIO);
        return false;
      }
      done += chunk;
    }
  } else if (std::fwrite(data, 1, size, fpr) != size || std::ferror(fpr)) {
    // An unbuffered stream on a cookie counts the bytes as written even when the
    // write failed; only its error flag tells.
    fail("write to", errno);
    return false;
  }
  return true;
}

bool flush() {
  const bool ok = used == 0 || deliver(buffer.get(), used);
  used = 0;
  return ok;
}

// Adds bytes to the buffer; what does not fit goes out first, a long run at once.
int put(const char *data, size_t size) {
  if (failed) return 0;
  if (size > kBufferSize - used) {
    if (!flush()) return 0;
    if (size >= kBufferSize) return deliver(data, size);
  }
  std::memcpy(buffer.get() + used, data, size);
  used += size;
  return 1;
}

}  // namespace

int out_open(int use_queue, const char *name, const char *title) {
  PmPrintf("in out_open\n");
  hspl = 0;
  fpr = nullptr;
  channel_qflag = use_queue;
  failed = false;
  error_text.clear();
  dest_name = name;
  SplQueryLastError(nullptr, 0);  // only this channel's failures count
  if (channel_qflag) {
    const char *driver = qdriver(name);
    if (driver) hspl = qopen(name, driver, title);
    if (!hspl) {
      fail("open", EIO);
      return 0;
    }
  } else {
    fpr = DosOpenStream(name, "w");
    if (!fpr) {
      fail("open", errno);
      return 0;
    }
    // The channel's own buffer is the only one: each of its writes reaches the
    // destination at once, and fails there at once.
    std::setvbuf(fpr, nullptr, _IONBF, 0);
  }
  buffer = std::make_unique<char[]>(kBufferSize);
  used = 0;
  return 1;
}

int out_string(const char *str) {
  return put(str, std::strlen(str)) && put("\r\n", 2);
}

int out_page() { return put("\f", 1); }

int out_bytes(const char *data, size_t size) { return put(data, size); }

int out_close() {
  PmPrintf("in out_close\n");
  bool ok = flush() && !failed;
  if (channel_qflag) {
    if (!ok) {
      SplQmClose(hspl);  // drops the document
    } else if (!qclose()) {
      fail("print to", EIO);
      ok = false;
    }
  } else if (fpr) {
    if (!ok) {
      DosAbandonStream(fpr);
    } else if (std::fclose(fpr) != 0) {
      fail("write to", errno);
      ok = false;
    }
  }
  release();
  return ok;
}

void out_abort() {
  PmPrintf("in out_abort\n");
  if (channel_qflag)
    SplQmClose(hspl);
  else if (fpr)
    DosAbandonStream(fpr);
  release();
}

const char *out_error() { return error_text.c_str(); }
