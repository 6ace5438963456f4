// ViewFill's print job: a thread of its own reads the report list back, in batches,
// and sends the report through the output channel to the destination that the
// command line named (or, from "Print to", the pages, copies and destination that the
// user chose), then tells the user how it went. A job that cannot deliver every byte,
// exactly, is reported as failed and leaves nothing at the destination; so is a job
// that the user cancels, which is reported as cancelled. While it writes, the status
// line hears which page it is at.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "ViewFill.h"
#include "ViewOut.h"
#include "ViewPages.h"
#include "ViewStatus.h"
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
  LONG pages = 0;         // how many pages a copy of it has, as the status line counts them
};
JobOrder order;

// Where the job is, as far as cancelling goes. The main thread may stop only a job that
// writes, and the job closes its destination only when nobody asked it to stop: one
// exchange each, so a job is either cancelled or completes, never both.
enum JobState { JOB_IDLE, JOB_WRITING, JOB_STOPPING, JOB_CLOSING };
std::atomic<int> job_state{JOB_IDLE};

// What the status line shows of the job; shown_pages is 0 while no job writes.
std::atomic<LONG> shown_page{0}, shown_pages{0}, shown_copy{0}, shown_copies{0};

// How often at most the main window hears how far the job has come.
constexpr auto PROGRESS_NOTE_INTERVAL = std::chrono::milliseconds(100);

void note_progress(HWND hwnd) { WinPostMsg(hwnd, WM_CONTROL, MPFROM2SHORT(ID_STATUSLINE, SN_PRINTING), nullptr); }

// Follows the pages that the job writes and tells the status line: the first page at
// once, later ones at most every PROGRESS_NOTE_INTERVAL.
struct Progress {
  HWND hwnd = 0;
  LONG copy = 0;         // 1-based
  LONG page = 0;         // the page being written, counted among the chosen ones of this copy
  LONG report_page = 0;  // the same page as the report counts it
  bool changed = false;  // since the status line last heard
  std::chrono::steady_clock::time_point last_note{};
};

void progress_at(Progress &p, LONG copy, LONG report_page) {
  if (copy != p.copy) {
    p.copy = copy;
    p.page = p.report_page = 0;
  }
  if (report_page != p.report_page) {
    p.report_page = report_page;
    ++p.page;
    p.changed = true;
  }
  if (!p.changed) return;
  const auto now = std::chrono::steady_clock::now();
  if (shown_pages.load() != 0 && now - p.last_note < PROGRESS_NOTE_INTERVAL) return;
  p.changed = false;
  p.last_note = now;
  shown_page = std::min(p.page, order.pages);  // a report's empty end is no page of its own
  shown_copy = copy;
  shown_copies = order.choice.copies;
  shown_pages = order.pages;
  note_progress(p.hwnd);
}

// The job stops writing, for whatever reason: Cancel printing goes grey and the status
// line forgets the job. False when the user asked it to stop, which then comes first:
// the job is reported as cancelled even when a write failed meanwhile.
bool finish_writing(HWND hwnd) {
  int writing = JOB_WRITING;
  const bool unasked = job_state.compare_exchange_strong(writing, JOB_CLOSING);
  job_state = JOB_CLOSING;
  GpfMenuGray(hwnd, ID_ACTIONCANCELPRINT, TRUE);
  shown_pages = 0;
  note_progress(hwnd);
  return unasked;
}

bool stop_asked() { return job_state.load() == JOB_STOPPING; }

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

// How a job's pass over the report list ended.
enum PassEnd {
  PASS_WRITTEN,    // every chosen item went through the channel
  PASS_FAILED,     // the channel failed; out_error says why
  PASS_UNREAD,     // the list could not be read to its end
  PASS_CANCELLED,  // the user stopped the job; the destination is already let go
};

// Writes the chosen pages of the first n items of the report list of client window
// hwnd through the open channel, once per copy. Counts and indexes are 32-bit: a
// report may have far more than 32,767 items. Stops writing when the channel fails,
// when the list cannot be read to its end (it went away: the viewer is ending), so the
// rest of the job would not be the report, or when the user stops the job; asked
// between items, so a job waiting on a stalled destination stops once that write
// times out.
//
// Every pass reads the whole list, the pages not chosen too, and after the channel
// failed or was let go the rest of the pass is still read, without writing: each
// marker moves the escape store on by one entry, and only a pass over the whole list
// brings it round to where it was, so that the next copy, and a later print, restore
// every sequence.
PassEnd print_items(HWND hwnd, LONG n, const PrintChoice &choice) {
  ItemReader reader;
  reader.hwnd = hwnd;
  PagePass pass;  // its buffers are reused from item to item and copy to copy
  Progress progress;
  progress.hwnd = hwnd;
  PassEnd end = PASS_WRITTEN;
  bool on_new_sheet = true;  // nothing written since the last page break
  for (LONG copy = 0; copy < choice.copies && end == PASS_WRITTEN; ++copy) {
    // Each copy begins on a sheet of its own.
    if (!on_new_sheet && !out_page()) end = PASS_FAILED;
    pass_begin(pass, choice);
    for (LONG i = 0; i < n; ++i) {
      if (end == PASS_WRITTEN && stop_asked()) {
        // The destination lets go at once; the rest of the pass only brings the store round.
        out_abort();
        finish_writing(hwnd);
        end = PASS_CANCELLED;
      }
      // The kind, not the text, tells a separator: a report line may draw the same rule.
      std::string_view item;
      int kind;
      if (!read_item(reader, i, item, kind)) return end == PASS_CANCELLED ? end : PASS_UNREAD;
      bool chosen = false;
      std::string_view before;
      const LONG page = pass.page;  // a separator ends its page: pass_item moves on past it
      const PrintStep step = pass_item(pass, item, kind, chosen, before);
      std::string &line = pass.work.line;
      if (chosen && end == PASS_WRITTEN) {
        progress_at(progress, copy + 1, page);
        bool written = before.empty() || out_bytes(before.data(), before.size());
        if (step == PRINT_PAGE) written = written && out_page();
        else if (step == PRINT_LINE) written = written && out_string(line.c_str());
        else written = written && out_bytes(line.data(), line.size());
        if (!written) end = PASS_FAILED;
        // An empty line after a page break puts nothing on the new sheet.
        on_new_sheet = step == PRINT_PAGE || (on_new_sheet && line.empty());
      }
      // A long line goes out piece by piece, so that it is never held whole.
      if (step == PRINT_WAIT) line.clear();
    }
  }
  return end;
}

void show_cancelled() { GpfSendMsg(ID_MSG_PRINTCANCELLED); }

// Prints the report list to the destination; 1 when every item arrived. On a failure
// the user has been told why.
void print_report(HWND hwnd, LONG n) {
  if (order.commanded && outdev_too_long) {
    if (finish_writing(hwnd)) show_failure("the destination's name is longer than 259 bytes");
    else show_cancelled();
    return;
  }
  // A failed open takes nothing from the escape store, so a later job still
  // restores every sequence.
  const bool opened = order.commanded ? out_open(qflag, outdev, title)
                                      : out_open(order.use_queue, order.dest.c_str(), title);
  if (!opened) {
    if (finish_writing(hwnd)) show_failure(out_error());
    else show_cancelled();
    return;
  }
  const PassEnd end = print_items(hwnd, n, order.choice);
  if (end == PASS_CANCELLED) {
    show_cancelled();
    return;
  }
  if (end != PASS_WRITTEN) {
    const std::string detail = end == PASS_FAILED ? out_error() : "the report list could not be read to its end";
    out_abort();
    if (finish_writing(hwnd)) show_failure(detail.c_str());
    else show_cancelled();
    return;
  }
  // Stopped after the last item but before the close, which would make the job final.
  if (!finish_writing(hwnd)) {
    out_abort();
    show_cancelled();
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
  job_state = JOB_WRITING;
  GpfMenuGray(pGpfParms->hwnd, ID_ACTIONCANCELPRINT, FALSE);
  // Without a job nothing would enable the commands again.
  if (_beginthread(view_print_sub, nullptr, PRINT_STACK, nullptr) == -1) {
    GpfMenuGray(pGpfParms->hwnd, ID_ACTIONCANCELPRINT, TRUE);
    job_state = JOB_IDLE;
    out_hwnd = 0;
    show_failure("the print job could not be started");
    enable_commands(pGpfParms->hwnd);
  }
}

}  // namespace

void view_print(PGPFPARMS pGpfParms) {
  PmPrintf("in view_print\n");
  order = JobOrder{};
  order.pages = status_page_count();
  start_job(pGpfParms);
}

void view_print_to(PGPFPARMS pGpfParms, int use_queue, const std::string &dest, const PrintChoice &choice) {
  PmPrintf("in view_print_to\n");
  order = JobOrder{false, use_queue, dest, choice};
  if (choice.ranges.empty()) order.pages = status_page_count();
  for (const PageRange &r : choice.ranges) order.pages += r.last - r.first + 1;
  start_job(pGpfParms);
}

PrintProgress print_progress() {
  PrintProgress p;
  p.pages = shown_pages.load();
  if (p.pages == 0) return p;
  p.page = shown_page.load();
  p.copy = shown_copy.load();
  p.copies = shown_copies.load();
  p.stopping = stop_asked();
  return p;
}

bool print_cancel() {
  int writing = JOB_WRITING;
  return job_state.compare_exchange_strong(writing, JOB_STOPPING);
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
  else finish_writing(hwnd);

  job_state = JOB_IDLE;
  enable_commands(hwnd);
  EMWinDestroyMsgQueue(hmq, VIEWFILL_MODULE, __LINE__);
  // The anchor block outlives its thread here unless it is released.
  WinTerminate(hab);
  out_hwnd = 0;
}
