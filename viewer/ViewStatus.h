// Module ViewStatus: where the reader is in the report. The status line under the
// list says which page and line the view is at, of how many, whether the report is
// still arriving, which page a running print job is at, where it will print and in
// which code page it is shown; the pages
// are counted by the report's separators, so that page keys and "Go to" can use them.
#ifndef PELORIN_VIEWER_VIEWSTATUS_H
#define PELORIN_VIEWER_VIEWSTATUS_H

#include <string>

#include "ViewFill.h"
#include "gpf/gpf.h"

// What the status line says, gathered.
struct StatusFacts {
  LONG line = 0, lines = 0;  // the line spoken of (1-based, 0 with none) and the list's count
  LONG page = 0, pages = 0;
  bool reading = false;      // the report is still arriving
  PrintProgress printing;    // how far a print job has come; pages 0 when none writes
  bool queue = false;        // the destination is a print queue
  std::string destination;   // its name
  ULONG codepage = 437;
};

// "7,200": a count with its thousands grouped.
std::string status_grouped(LONG n);
// "Page 3 of 120 · Line 151 of 7,200 · reading… · Prints to queue raw1 · Code page 437",
// led by "Printing page 12 of 120… (Esc cancels)" while a print job writes.
std::string status_text(const StatusFacts &facts);

// The view moved (LN_SELECT: the cursor, LN_SCROLL: the view) or the report grew:
// the status line says so. Main thread.
void status_moved(USHORT how);
void status_update(void);

// The report's pages so far: a page ends at each separator; a last page holding
// nothing but an empty line (a report that ends with a form feed) is no page.
LONG status_page_count(void);
LONG status_page_of(LONG index);     // the 1-based page of list item index
LONG status_page_start(LONG page);   // the first item of a page (1-based), or -1
// The list item the status line speaks of: the cursor's after a selection, the top
// item after a scroll.
LONG status_current_item(void);

#endif
