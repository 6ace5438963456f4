/* PDF documents of text pages. Each page is a list of lines set in one monospace font
 * that has the box-drawing characters, sized once per document so that its widest line
 * and its longest page fit the paper, within limits; a longer page goes on over
 * further sheets, a wider line over further rows. The text stays text: it can be selected and searched.
 *
 * A document is written to a temporary file beside its destination and renamed into
 * place only when it is closed complete, so a failure at any point (a full disk, no
 * permission) leaves no file behind and an existing file untouched; so does a process
 * that ends with DosExit while a document is open.
 *
 * The fonts come from the display: the Qt display driver must be running. A document
 * may be written on any thread, by one thread at a time. Results are the
 * control program's error codes (dos/doscalls.h). */
#ifndef PELORIN_PDF_PMPDF_H
#define PELORIN_PDF_PMPDF_H

#include "dos/doscalls.h"

PM_BEGIN_DECLS

typedef LHANDLE HPDF; /* open document: a value into the layer's table, 0 for none */
typedef HPDF *PHPDF;

/* Paper sizes. */
#define PDF_PAPER_DEFAULT 0 /* the locale's paper (LC_PAPER): Letter where it is so, else A4 */
#define PDF_PAPER_A4 1
#define PDF_PAPER_LETTER 2

typedef struct _PDFDOCINFO {
  ULONG cb;       /* sizeof(PDFDOCINFO) */
  PCSZ pszTitle;  /* the document's title (UTF-8); null for none */
  ULONG ulPaper;  /* PDF_PAPER_ */
  ULONG cColumns; /* the widest line, in characters: at least 80 fit across, up to 132 */
  ULONG cRows;    /* the longest page, in lines: 66 fit on a sheet, up to 100 when it is longer */
} PDFDOCINFO, *PPDFDOCINFO;

/* The paper that PDF_PAPER_DEFAULT stands for here: PDF_PAPER_A4 or PDF_PAPER_LETTER. */
ULONG APIENTRY PdfQueryDefaultPaper(VOID);

/* Starts a document that will become the file pszFileName. NO_ERROR with the handle
 * in *phpdf; else ERROR_ACCESS_DENIED, ERROR_PATH_NOT_FOUND, ERROR_WRITE_PROTECT,
 * ERROR_DISK_FULL, ERROR_FILENAME_EXCED_RANGE, ERROR_INVALID_PARAMETER, or
 * ERROR_INVALID_FUNCTION when no display driver is running. */
APIRET APIENTRY PdfOpenDocument(PCSZ pszFileName, const PDFDOCINFO *pInfo, PHPDF phpdf);

/* Adds one page of cLines lines (UTF-8, no line ends; none for a blank page). A
 * failure to write is reported here as soon as it is seen (ERROR_DISK_FULL,
 * ERROR_WRITE_FAULT, ...); the document must then be discarded. */
APIRET APIENTRY PdfAddPage(HPDF hpdf, ULONG cLines, const PCSZ *apszLines);

/* Finishes the document and puts it in place; the handle ends either way. NO_ERROR
 * when the complete file is there; else the file is not there (an existing file of
 * that name is left as it was) and the result says why. A document without pages
 * gets one blank page. */
APIRET APIENTRY PdfCloseDocument(HPDF hpdf);

/* Abandons the document: nothing is left of it. The handle ends. */
APIRET APIENTRY PdfDiscardDocument(HPDF hpdf);

PM_END_DECLS

#endif
