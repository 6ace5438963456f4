// Module Pelorin: the viewer's shell. The process-wide values that start-up sets and
// that the main window, the message boxes and the command-line reading use, the
// main window's commands and hooks, and the table that hands all of them to the
// shared shell (start-up, message loop, main window procedure: gpf/gpfapp.h).
#ifndef PELORIN_VIEWER_PELORIN_H
#define PELORIN_VIEWER_PELORIN_H

#include "gpf/gpfapp.h"

// ---- shell state: written on the main thread only -------------------------------
extern LONG Argc;                  // argument count given to main
extern PSZ *Argv;                  // argument vector given to main; view_title may advance its entries
extern HMODULE hmodPelorin;        // resource module: 0, the program itself
extern PCSZ szTaskList;            // "Report Preview": task-list and help window title
extern HAB habMainTask;            // anchor block of the main thread
extern HMQ hmqMainTask;            // message queue of the main thread
extern HWND hwndHelp;              // help instance; 0 while help is not available
extern HWND hwndFrameMainWindow;   // frame of the main window; 0 when there is none
extern HWND hwndMainWindow;        // client of the main window; 0 when there is none
extern SWCNTRL Swctl;              // task-list entry; szSwtitle is the caption of numbered boxes
extern BOOL EndOfAppl;             // TRUE when the message loop must end

// ---- resource and window ids shared by the resources and the code ---------------
#define ID_HELPTABLE 10000     // help table, help subtable and general help panel
#define ID_MAINWINDOW 10004    // template, frame, menu, accelerator table, icon
#define ID_REPORTLIST 10005    // the report list
#define ID_ACTIONEXIT 10006    // "E~xit" (also F3)
#define ID_ACTIONPRINT 10007   // "~Print"
#define ID_MSG_PRINTED 10020   // "Printing is complete."
#define ID_MSG_PRINTFAILED 10021

// ---- the viewer as the shared shell runs it (PelorinState.cpp) -------------------
extern const GPFAPPLICATION PelorinApplication;

// ---- the main window's commands and hooks (MainWindow.cpp) -----------------------
VOID CommandMainWindow(PGPFPARMS pGpfParms);
VOID ActionActionExit(PGPFPARMS pGpfParms);
VOID ActionActionPrint(PGPFPARMS pGpfParms);
VOID ActionListBox(PGPFPARMS pGpfParms);
VOID WmInitWndMainWindow(PGPFPARMS pGpfParms);
VOID WmDestroyMainWindow(PGPFPARMS pGpfParms);

#endif
