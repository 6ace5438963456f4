/* The desktop display of the window system: the windows of the program's display
 * thread (the first thread to create a message queue) become Qt widgets. A program
 * that shows windows calls WinUseQtDisplay first, before any other window-system
 * call; the call is the display driver's, so a program built without the driver
 * does not link. Without the call the window system runs headless, as in the unit
 * tests. */
#ifndef PELORIN_PM_PMQT_H
#define PELORIN_PM_PMQT_H

#include "pm/pmdef.h"

PM_BEGIN_DECLS

/* Installs the Qt display driver; a second call changes nothing. */
VOID WinUseQtDisplay(VOID);

PM_END_DECLS

#endif
