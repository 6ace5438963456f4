// The output channel. One channel per process, used by the print job thread alone.
#include "ViewOut.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "dos/dosstream.h"
#include "printf/pmprintf.h"
#include "spl/pmspl.h"

namespace {

int qflag = 0;         // mode of the channel opened last: non-zero for a queue
HSPL hspl = 0;         // the open queue job
FILE *fpr = nullptr;   // the open device or file
char driver_name[256]; // driver of the queue looked up last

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

// Ends the document and closes the queue; the job id, 0 when ending it failed.
ULONG qclose() {
  ULONG job_id = SplQmEndDoc(hspl);
  SplQmClose(hspl);
  return job_id;
}

}  // namespace

int out_open(int use_queue, const char *name, const char *title) {
  PmPrintf("in out_open\n");
  hspl = 0;
  fpr = nullptr;
  qflag = use_queue;
  if (qflag) {
    const char *driver = qdriver(name);
    if (!driver) return 0;
    hspl = qopen(name, driver, title);
    return hspl != 0;
  }
  fpr = DosOpenStream(name, "w");
  return fpr != nullptr;
}

void out_string(const char *str) {
  if (qflag) {
    // An empty line writes 0 bytes here, which the spooler takes as nothing.
    SplQmWrite(hspl, static_cast<LONG>(std::strlen(str)), str);
    SplQmWrite(hspl, 2, "\r\n");
  } else {
    // Streams here have no text mode: the line end is written as CR LF outright.
    std::fprintf(fpr, "%s\r\n", str);
  }
}

void out_page() {
  if (qflag)
    SplQmWrite(hspl, 1, "\f");
  else
    std::fputc(12, fpr);
}

void out_close() {
  PmPrintf("in out_close\n");
  if (qflag)
    qclose();
  else if (fpr)
    std::fclose(fpr);
  hspl = 0;
  fpr = nullptr;
}
