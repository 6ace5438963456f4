// ViewFill's report reader: a thread of its own reads standard input into the report
// list while the window is already shown, and enables Print and Exit when the report
// is complete. Besides the items, the list learns what each marker stands for (so it
// can show printer sequences when asked), and the main window hears how far the
// report has come and which code page its text seems to be in.
#include <chrono>

#include "EscapeStore.h"
#include "TextLineReader.h"
#include "ViewFill.h"
#include "dos/thread.h"
#include "errormgr/errormgr.h"
#include "printf/pmprintf.h"
#include "viewer/Pelorin.h"

std::atomic<HWND> in_hwnd{0};
std::atomic<bool> report_arriving{false};

namespace {

constexpr unsigned READER_STACK = 32768;
// A longer line is read and shown in parts, so that its length costs no memory.
constexpr size_t LINE_PART_BYTES = 256 * 1024;
// How often at most the main window hears that the report grew while it streams in.
constexpr auto GROWTH_NOTE_INTERVAL = std::chrono::milliseconds(100);

void note(HWND hwnd, USHORT what, LONG value) {
  WinPostMsg(hwnd, WM_CONTROL, MPFROM2SHORT(ID_STATUSLINE, what), MPFROMLONG(value));
}

}  // namespace

void view_fill(PGPFPARMS pGpfParms) {
  PmPrintf("in view_fill\n");
  in_hwnd = pGpfParms->hwnd;
  report_arriving = true;
  // in_hwnd is non-zero only while a reader runs.
  if (_beginthread(view_fill_sub, nullptr, READER_STACK, nullptr) == -1) {
    in_hwnd = 0;
    report_arriving = false;
  }
}

void view_fill_sub(void *dummy) {
  (void)dummy;
  const HWND hwnd = in_hwnd;
  const HAB hab = EMWinInitialize(0, VIEWFILL_MODULE, __LINE__);
  const HMQ hmq = EMWinCreateMsgQueue(hab, 0, VIEWFILL_MODULE, __LINE__);
  EMWinCancelShutdown(hmq, TRUE, VIEWFILL_MODULE, __LINE__);

  init_queue();
  line_reader_open(0, LINE_PART_BYTES);
  FillWork work;  // for the whole run: its buffers are reused from line to line
  CodePageGuess guess;
  ULONG code_page = 437;
  auto last_note = std::chrono::steady_clock::now();
  std::string_view line;
  for (bool goes_on; line_reader_next(line, &goes_on);) {
    const std::vector<ListItem> &items = goes_on ? split_line_part(work, line) : split_line(work, line);
    // Before the items, so that whenever the list shows a marker it knows its text.
    for (std::string_view entry : work.entries)
      WinSendDlgItemMsg(hwnd, ID_REPORTLIST, LM_ADDMARKERTEXT, MPFROMLONG(entry.size()), MPFROMP(entry.data()));
    for (const ListItem &item : items) {
      const LONG i = LONGFROMMR(EMWinSendDlgItemMsg(hwnd, ID_REPORTLIST, LM_INSERTITEM, MPFROMLONG(LIT_END),
                                                    MPFROMP(item.text.data()), VIEWFILL_MODULE, __LINE__));
      // A new item's handle is already ITEM_TEXT; only the other kinds are marked.
      if (item.kind != ITEM_TEXT && i >= 0)
        EMWinSendDlgItemMsg(hwnd, ID_REPORTLIST, LM_SETITEMHANDLE, MPFROMLONG(i), MPFROMLONG(item.kind),
                            VIEWFILL_MODULE, __LINE__);
    }
    if (!guess_final(guess)) {
      const ULONG cp = guess_code_page(guess, line);
      if (cp != code_page) note(hwnd, SN_CODEPAGE, static_cast<LONG>(code_page = cp));
    }
    // Also before the reader may wait for more: what arrived shows at once.
    if (auto now = std::chrono::steady_clock::now(); now - last_note >= GROWTH_NOTE_INTERVAL || line_reader_drained()) {
      last_note = now;
      note(hwnd, SN_GROWN, 0);
    }
  }

  // The report is complete and the escape store full: printing may start.
  GpfMenuGray(hwnd, ID_ACTIONPRINT, FALSE);
  GpfMenuGray(hwnd, ID_ACTIONEXIT, FALSE);
  GpfMenuGray(hwnd, ID_ACTIONPDF, FALSE);
  GpfMenuGray(hwnd, ID_ACTIONPRINTTO, FALSE);
  report_arriving = false;
  note(hwnd, SN_GROWN, 0);
  EMWinDestroyMsgQueue(hmq, VIEWFILL_MODULE, __LINE__);
  // The anchor block outlives its thread here unless it is released.
  WinTerminate(hab);
  // Last: once in_hwnd is 0 this thread no longer touches the window system, so the
  // process may end at once.
  in_hwnd = 0;
}
