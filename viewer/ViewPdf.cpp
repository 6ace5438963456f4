// ViewPdf's command and its thread: the file dialog, then the report list read back
// page by page into a PDF document, then a message with the file or the reason.
#include "ViewPdf.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <vector>

#include "ViewFill.h"
#include "dos/thread.h"
#include "gpf/gpfapp.h"
#include "pdf/pmpdf.h"
#include "pm/pmstddlg.h"
#include "printf/pmprintf.h"
#include "viewer/Pelorin.h"

namespace {

// Qt's text layout and the font libraries run on this thread: it gets the stack that
// threads usually get.
constexpr unsigned PDF_STACK = 8 * 1024 * 1024;
constexpr LONG ITEM_BUFFER = ITEM_MAX + 1;

struct PdfJob {
  HWND hwnd;         // the main window's client window
  std::string path;  // the document's file
};

// One report page, its lines as the document shows them. The strings are kept from
// page to page, so reading allocates little once they have grown.
struct PdfPage {
  std::vector<std::string> lines;
  size_t count = 0;   // lines of this page: the first `count` of `lines`
  size_t widest = 0;  // in characters
};

// Reads the report list of client window hwnd back and calls on_page for each report
// page in order; stops at the first result of on_page that is not NO_ERROR.
template <typename F>
APIRET for_each_page(HWND hwnd, F on_page) {
  const LONG n = LONGFROMMR(WinSendDlgItemMsg(hwnd, ID_REPORTLIST, LM_QUERYITEMCOUNT, nullptr, nullptr));
  // The code page the list shows its items in: the document shows them so too.
  const auto codepage =
      static_cast<ULONG>(LONGFROMMR(WinSendDlgItemMsg(hwnd, ID_REPORTLIST, LM_QUERYCODEPAGE, nullptr, nullptr)));
  char item[ITEM_BUFFER] = {};
  LineJoin join;
  PdfPage page;
  int pages = 0;
  for (LONG i = 0; i < n; ++i) {
    WinSendDlgItemMsg(hwnd, ID_REPORTLIST, LM_QUERYITEMTEXT, MPFROM2LONG(i, ITEM_BUFFER), MPFROMP(item));
    // The kind, not the text, tells a separator: a report line may draw the same rule.
    const int kind =
        static_cast<int>(LONGFROMMR(WinSendDlgItemMsg(hwnd, ID_REPORTLIST, LM_QUERYITEMHANDLE, MPFROMLONG(i), nullptr)));
    std::string_view line;
    switch (join_display_line(join, item, kind, line)) {
      case PRINT_LINE:
        if (page.count == page.lines.size()) page.lines.emplace_back();
        page.widest = std::max(page.widest, pdf_text(page.lines[page.count++], line, codepage));
        break;
      case PRINT_PAGE:
        // Many reports start each page with a page break, the first one too: what stands
        // before the first break is no page of its own unless it shows something.
        if (page.widest > 0 || pages > 0) {
          if (APIRET rc = on_page(page)) return rc;
          ++pages;
        }
        page.count = page.widest = 0;
        break;
      case PRINT_WAIT:
        break;
    }
  }
  // Likewise a report that ends with a page break ends there: the empty lines after
  // the last break make no blank sheet.
  return page.widest > 0 || pages == 0 ? on_page(page) : NO_ERROR;
}

// The title words without the blank that follows each.
std::string document_title() {
  std::string t = title;
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

APIRET save_report(HWND hwnd, const std::string &path) {
  // The widest line and the longest page size the font, so they are measured first.
  PDFDOCINFO info{sizeof info, nullptr, PDF_PAPER_DEFAULT, 0, 0};
  for_each_page(hwnd, [&info](const PdfPage &page) {
    info.cColumns = std::max(info.cColumns, static_cast<ULONG>(page.widest));
    info.cRows = std::max(info.cRows, static_cast<ULONG>(page.count));
    return APIRET(NO_ERROR);
  });
  const std::string doc_title = document_title();
  info.pszTitle = doc_title.empty() ? nullptr : doc_title.c_str();

  HPDF hpdf = 0;
  if (APIRET rc = PdfOpenDocument(path.c_str(), &info, &hpdf)) return rc;
  std::vector<PCSZ> lines;
  APIRET rc = for_each_page(hwnd, [&](const PdfPage &page) {
    lines.clear();
    for (size_t k = 0; k < page.count; ++k) lines.push_back(page.lines[k].c_str());
    return PdfAddPage(hpdf, static_cast<ULONG>(page.count), lines.data());
  });
  if (rc != NO_ERROR) {
    PdfDiscardDocument(hpdf);
    return rc;
  }
  return PdfCloseDocument(hpdf);
}

const char *failure_reason(APIRET rc) {
  switch (rc) {
    case ERROR_DISK_FULL:
      return "disk full";
    case ERROR_ACCESS_DENIED:
      return "permission denied";
    case ERROR_PATH_NOT_FOUND:
      return "no such folder";
    case ERROR_WRITE_PROTECT:
      return "read-only file system";
    case ERROR_FILENAME_EXCED_RANGE:
      return "file name too long";
    case ERROR_NOT_ENOUGH_MEMORY:
      return "not enough memory";
    default:
      return "the file cannot be written";
  }
}

// The message box with the file, or with the file and why it failed; a failure also
// goes to standard error.
void tell_outcome(const std::string &path, APIRET rc) {
  if (rc == NO_ERROR) {
    GpfSendMsgDetail(ID_MSG_PDFSAVED, path.c_str());
    return;
  }
  const std::string detail = path.empty() ? failure_reason(rc) : path + ": " + failure_reason(rc);
  std::fprintf(stderr, "%s: cannot save the report as PDF: %s\n", program_invocation_short_name, detail.c_str());
  GpfSendMsgDetail(ID_MSG_PDFFAILED, detail.c_str());
}

}  // namespace

void view_pdf(PGPFPARMS pGpfParms) {
  PmPrintf("in view_pdf\n");
  const HWND hwnd = pGpfParms->hwnd;
  FILEDLG fd{};
  fd.cbSize = sizeof fd;
  fd.fl = FDS_SAVEAS_DIALOG | FDS_CENTER;
  fd.pszTitle = const_cast<PSZ>("Save as PDF");
  fd.pszIType = const_cast<PSZ>("PDF documents (*.pdf)");
  std::string proposed = pdf_default_path(document_title());
  // A folder too deep for the dialog's field: the name alone, in the current folder.
  if (proposed.size() >= sizeof fd.szFullFile) proposed.erase(0, proposed.rfind('/') + 1);
  proposed.copy(fd.szFullFile, sizeof fd.szFullFile - 1);

  WinFileDlg(HWND_DESKTOP, GpfGetHwndFrame(hwnd), &fd);
  if (fd.lReturn != DID_OK) {
    if (fd.lReturn == DID_ERROR)
      tell_outcome("", fd.lSRC == FDS_ERR_PATH_TOO_LONG ? ERROR_FILENAME_EXCED_RANGE : ERROR_WRITE_FAULT);
    gray_job_commands(hwnd, FALSE);
    return;
  }
  auto job = std::make_unique<PdfJob>(PdfJob{hwnd, fd.szFullFile});
  if (_beginthread(view_pdf_sub, nullptr, PDF_STACK, job.get()) == -1) {
    tell_outcome(job->path, ERROR_NOT_ENOUGH_MEMORY);
    gray_job_commands(hwnd, FALSE);
    return;
  }
  job.release();  // the thread's now
}

void view_pdf_sub(void *job_arg) {
  std::unique_ptr<PdfJob> job(static_cast<PdfJob *>(job_arg));
  const HAB hab = WinInitialize(0);
  const HMQ hmq = WinCreateMsgQueue(hab, 0);
  WinCancelShutdown(hmq, TRUE);
  tell_outcome(job->path, save_report(job->hwnd, job->path));
  gray_job_commands(job->hwnd, FALSE);
  WinDestroyMsgQueue(hmq);
  WinTerminate(hab);
}
