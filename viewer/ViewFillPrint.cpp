// ViewFill's print job: a thread of its own reads the report list back, item by item,
// and sends the report through the output channel to the destination that the
// command line named, then tells the user how it went.
#include "ViewFill.h"
#include "ViewOut.h"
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
constexpr LONG ITEM_BUFFER = ITEM_MAX + 1;

// Enables Print and Exit again: every way out of a job ends here.
void enable_commands(HWND hwnd) {
  GpfMenuGray(hwnd, ID_ACTIONPRINT, FALSE);
  GpfMenuGray(hwnd, ID_ACTIONEXIT, FALSE);
}

// Writes the first n items of the report list of client window hwnd through the open
// channel. Counts and indexes are 32-bit: a report may have far more than 32,767 items.
void print_items(HWND hwnd, LONG n) {
  char rawbuf[ITEM_BUFFER] = {};
  PrintWork work;  // for the whole job: its buffers are reused from item to item
  for (LONG i = 0; i < n; ++i) {
    EMWinSendDlgItemMsg(hwnd, ID_REPORTLIST, LM_QUERYITEMTEXT, MPFROM2LONG(i, ITEM_BUFFER), MPFROMP(rawbuf),
                        VIEWFILL_MODULE, __LINE__);
    // The kind, not the text, tells a separator: a report line may draw the same rule.
    const int kind = static_cast<int>(LONGFROMMR(EMWinSendDlgItemMsg(
        hwnd, ID_REPORTLIST, LM_QUERYITEMHANDLE, MPFROMLONG(i), nullptr, VIEWFILL_MODULE, __LINE__)));
    switch (assemble_print_line(work, rawbuf, kind)) {
      case PRINT_LINE:
        out_string(work.line.c_str());
        break;
      case PRINT_PAGE:
        out_page();
        break;
      case PRINT_WAIT:
        break;
    }
  }
}

}  // namespace

void view_print(PGPFPARMS pGpfParms) {
  PmPrintf("in view_print\n");
  out_hwnd = pGpfParms->hwnd;
  // Without a job nothing would enable the commands again.
  if (_beginthread(view_print_sub, nullptr, PRINT_STACK, nullptr) == -1) {
    out_hwnd = 0;
    GpfSendMsg(ID_MSG_PRINTFAILED);
    enable_commands(pGpfParms->hwnd);
  }
}

void view_print_sub(void *dummy) {
  (void)dummy;
  const HWND hwnd = out_hwnd;
  const HAB hab = EMWinInitialize(0, VIEWFILL_MODULE, __LINE__);
  const HMQ hmq = EMWinCreateMsgQueue(hab, 0, VIEWFILL_MODULE, __LINE__);
  EMWinCancelShutdown(hmq, TRUE, VIEWFILL_MODULE, __LINE__);

  const LONG n = LONGFROMMR(
      EMWinSendDlgItemMsg(hwnd, ID_REPORTLIST, LM_QUERYITEMCOUNT, nullptr, nullptr, VIEWFILL_MODULE, __LINE__));
  if (n > 0) {
    // A failed open takes nothing from the escape store, so a later job still
    // restores every sequence.
    if (out_open(qflag, outdev, title)) {
      print_items(hwnd, n);
      out_close();
      GpfSendMsg(ID_MSG_PRINTED);
    } else {
      GpfSendMsg(ID_MSG_PRINTFAILED);
    }
  }

  enable_commands(hwnd);
  EMWinDestroyMsgQueue(hmq, VIEWFILL_MODULE, __LINE__);
  // The anchor block outlives its thread here unless it is released.
  WinTerminate(hab);
  out_hwnd = 0;
}
