// The printer device names behind DosOpenStream: a raw job to the default print
// queue, started at open and ended when the stream is closed.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <string>

#include "dos/internal/stream_sink.h"
#include "spl/pmspl.h"

namespace dos {
namespace {

class PrinterSink : public StreamSink {
 public:
  explicit PrinterSink(HSPL hspl) : hspl_(hspl) {}
  ~PrinterSink() override {
    if (hspl_) abandon();
  }

  bool write(const char *buf, size_t size) override {
    for (size_t done = 0; done < size;) {
      const size_t chunk = std::min<size_t>(size - done, INT32_MAX);
      if (!SplQmWrite(hspl_, static_cast<LONG>(chunk), buf + done)) {
        errno = EIO;
        return false;
      }
      done += chunk;
    }
    return true;
  }

  bool finish() override {
    const ULONG job_id = SplQmEndDoc(hspl_);
    SplQmClose(hspl_);
    hspl_ = 0;
    if (job_id) return true;
    errno = EIO;
    return false;
  }

  // Closing with the document open drops it: the scheduler never makes a job of it.
  void abandon() override {
    SplQmClose(hspl_);
    hspl_ = 0;
  }

 private:
  HSPL hspl_;
};

}  // namespace

std::unique_ptr<StreamSink> open_printer_sink(const char *device) {
  char queue[256] = {0};
  if (SPLERR err = SplQueryDefaultQueue(queue, sizeof queue)) {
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
  return std::make_unique<PrinterSink>(hspl);
}

}  // namespace dos
