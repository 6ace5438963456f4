// Module ViewPdf: keeps the report as a PDF document. The user chooses the file; a
// thread of its own reads the report list back and writes one document page per report
// page (the parts between separator lines), the text as the list shows it; a message
// says how it went.
#ifndef PELORIN_VIEWER_VIEWPDF_H
#define PELORIN_VIEWER_VIEWPDF_H

#include <string>
#include <string_view>

#include "gpf/gpf.h"

// Asks for the file with the file dialog and starts the saving thread on the client
// window pGpfParms->hwnd. Main thread, with the job commands disabled: they stay so
// while the thread runs, and are enabled again here when nothing is started.
void view_pdf(PGPFPARMS pGpfParms);

// The saving thread; job is the PdfJob that view_pdf made, which it takes over.
void view_pdf_sub(void *job);

// The text of display line `display` as the document shows it, in `out` (UTF-8):
// markers take no column, the bytes are decoded in the list's code page (437, 819, or
// 1208 where a byte that is not UTF-8 reads as in 437; another reads as 437), a tab
// goes to the next column that is a multiple of 8. Returns its width in characters.
size_t pdf_text(std::string &out, std::string_view display, ULONG codepage);

// The file the dialog offers: the report's title (or "report") as a file name with
// ".pdf", in the user's documents folder when there is one, else in the current one.
std::string pdf_default_path(std::string_view title);

#endif
