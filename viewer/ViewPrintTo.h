// Module ViewPrintTo: the "Print to" dialog. The user chooses where the report goes
// (a printer of the scheduler, a queue typed by hand as queue@host, or a file or
// device), which pages (all, the current one, or a list such as 1-3,7), how many
// copies, and whether the report's setup goes first; the print job then sends those
// pages exactly as Print would.
#ifndef PELORIN_VIEWER_VIEWPRINTTO_H
#define PELORIN_VIEWER_VIEWPRINTTO_H

#include "gpf/gpf.h"

// Shows the dialog over the client window pGpfParms->hwnd and, when the user chooses
// Print, starts the print job. Main thread, with the job commands disabled: they stay
// so while the job runs, and are enabled again here when no job starts.
void printto_ask(PGPFPARMS pGpfParms);

// The dialog while it is shown, else 0 (for tests, which drive it by messages). Any
// thread.
HWND printto_dialog(void);

#endif
