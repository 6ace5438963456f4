// ViewFill's print job: a thread of its own reads the report list back, in batches,
// and sends the report through the output channel to the destination that the
// command line named (or, from "Print to", the pages, copies and destination that the
// user chose), then tells the user how it went. A job that cannot deliver every byte,
// exactly, is reported as failed and leaves nothing at the destination.
#include <cstdio>
#include <string>

#include "ViewFill.h"
#include "ViewOut.h"
#include "ViewPages.h"
#include "dos/thread.h"
#include "errormgr/errormgr.h"
#include "gpf/gpfapp.h"
#include "printf/pmprintf.h"
#include "viewer/Pelorin.h"

std::atomic<HWND> out_hwnd{0};

namespace {

// The job's own frames fit in the old desktop's 32768 bytes, but the spooler's calls
// into libcups do not: its HTTP reader alone keeps a 32 KiB line on the stack, and a
// remote queue's host lookup goes through the resolver.
constexpr unsigned PRINT_STACK = 512 * 1024;

// What the next job prints, and where. Written by the main thread before the job
// starts, read by the job alone.
struct JobOrder {
  bool commanded = true;  // to the command line's destination (qflag, outdev, title)
  int use_queue = 0;      // otherwise to this one
  std::string dest;
  PrintChoice choice;     // every page once for the command line's destination
};
JobOrder order;

// Enables Print and Exit again: every way out of a job ends here.
void enable_commands(HWND hwnd) {
  GpfMenuGray(hwnd, ID_ACTIONPRINT, FALSE);
  GpfMenuGray(hwnd, ID_ACTIONEXIT, FALSE);
  GpfMenuGray(hwnd, ID_ACTIONPDF, FALSE);
  GpfMenuGray(hwnd, ID_ACTIONPRINTTO, FALSE);
}

// The failure box, with what went wrong under its text; standard error gets the same.
void show_failure(const char *detail) {
  std::fprintf(stderr, "pelorin: Printing failed: %s\n", detail);
  GpfSendMsgDetail(ID_MSG_PRINTFAILED, detail);
}

// Writes the chosen pages of the first n items of the report list of client window
// hwnd through the open channel, once per copy. Counts and indexes are 32-bit: a
// report may have far more than 32,767 items. False when the channel failed, or when
// the list could not be read to its end (it went away: the viewer is ending), so the
// rest of the job would not be the report.
//
// Every pass reads the whole list, the pages not chosen too, and after a failure of the
// channel the rest of the pass is still read, without writing: each marker moves the
// escape store on by one entry, and only a pass over the whole list brings it round to
// where it was, so that the next copy, and a later print, restore every sequence.
bool print_items(HWND hwnd, LONG n, const PrintChoice &choice) {
  ItemReader reader;
  reader.hwnd = hwnd;
  PagePass pass;  // its buffers are reused from item to item and copy to copy
  bool written = true;
  bool on_new_sheet = true;  // nothing written since the last page break
  for (LONG copy = 0; copy < choice.copies && written; ++copy) {
    // Each copy begins on a sheet of its own.
    if (!on_new_sheet) written = out_page();
    pass_begin(pass, choice);
    for (LONG i = 0; i < n; ++i) {
      // The kind, not the text, tells a separator: a report line may draw the same rule.
      std::string_view item;
      int kind;
      if (!read_item(reader, i, item, kind)) return false;
      bool chosen = false;
      std::string_view before;
      const PrintStep step = pass_item(pass, item, kind, chosen, before);
      if (!chosen || step == PRINT_WAIT || !written) continue;
      if (!before.empty()) written = out_bytes(before.data(), before.size());
      if (step == PRINT_LINE) written = written && out_string(pass.work.line.c_str());
      else written = written && out_page();
      // An empty line after a page break puts nothing on the new sheet.
      on_new_sheet = step == PRINT_PAGE || (on_new_sheet && pass.work.line.empty());
    }
  }
  return written;
}

// Prints the report list to the destination; 1 when every item arrived. On a failure
// the user has been told why.
void print_report(HWND hwnd, LONG n) {
  if (order.commanded && outdev_too_long) {
    show_failure("the destination's name is longer than 259 bytes");
    return;
  }
  // A failed open takes nothing from the escape store, so a later job still
  // restores every sequence.
  const bool opened = order.commanded ? out_open(qflag, outdev, title)
                                      : out_open(order.use_queue, order.dest.c_str(), title);
  if (!opened) {
    show_failure(out_error());
    return;
  }
  if (!print_items(hwnd, n, order.choice)) {
    const std::string detail = *out_error() ? out_error() : "the report list could not be read to its end";
    out_abort();
    show_failure(detail.c_str());
    return;
  }
  if (!out_close()) {
    show_failure(out_error());
    return;
  }
  GpfSendMsg(ID_MSG_PRINTED);
}

}  // namespace

namespace {

void start_job(PGPFPARMS pGpfParms) {
  out_hwnd = pGpfParms->hwnd;
  // Without a job nothing would enable the commands again.
  if (_beginthread(view_print_sub, nullptr, PRINT_STACK, nullptr) == -1) {
    out_hwnd = 0;
    show_failure("the print job could not be started");
    enable_commands(pGpfParms->hwnd);
  }
}

}  // namespace

void view_print(PGPFPARMS pGpfParms) {
  PmPrintf("in view_print\n");
  order = JobOrder{};
  start_job(pGpfParms);
}

void view_print_to(PGPFPARMS pGpfParms, int use_queue, const std::string &dest, const PrintChoice &choice) {
  PmPrintf("in view_print_to\n");
  order = JobOrder{false, use_queue, dest, choice};
  start_job(pGpfParms);
}

void view_print_sub(void *dummy) {
  (void)dummy;
  const HWND hwnd = out_hwnd;
  const HAB hab = EMWinInitialize(0, VIEWFILL_MODULE, __LINE__);
  const HMQ hmq = EMWinCreateMsgQueue(hab, 0, VIEWFILL_MODULE, __LINE__);
  EMWinCancelShutdown(hmq, TRUE, VIEWFILL_MODULE, __LINE__);

  const LONG n = LONGFROMMR(
      EMWinSendDlgItemMsg(hwnd, ID_REPORTLIST, LM_QUERYITEMCOUNT, nullptr, nullptr, VIEWFILL_MODULE, __LINE__));
  if (n > 0) print_report(hwnd, n);

  enable_commands(hwnd);
  EMWinDestroyMsgQueue(hmq, VIEWFILL_MODULE, __LINE__);
  // The anchor block outlives its thread here unless it is released.
  WinTerminate(hab);
  out_hwnd = 0;
}
