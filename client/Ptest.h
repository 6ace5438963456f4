// Module Ptest: the test client, a window with the push buttons Send and Exit on the
// shared generated shell. Its shell values (set by the shared start-up), its
// resource ids, and its main window's command routing and actions.
#ifndef PELORIN_CLIENT_PTEST_H
#define PELORIN_CLIENT_PTEST_H

#include "gpf/gpfapp.h"

// ---- shell state: written on the main thread only -------------------------------
extern LONG Argc;                  // argument count given to main
extern PSZ *Argv;                  // argument vector given to main
extern HMODULE hmodPtest;          // resource module: 0, the program itself
extern PCSZ szTaskList;            // "Ptest": task-list and help window title
extern HAB habMainTask;            // anchor block of the main thread
extern HMQ hmqMainTask;            // message queue of the main thread
extern HWND hwndHelp;              // help instance; 0 while help is not available
extern HWND hwndFrameMainWindow;   // frame of the main window; 0 when there is none
extern HWND hwndMainWindow;        // client of the main window; 0 when there is none
extern SWCNTRL Swctl;              // task-list entry
extern BOOL EndOfAppl;             // TRUE when the message loop must end

// ---- resource and window ids shared by the resources and the code ---------------
#define ID_HELPTABLE 10000        // help table, help subtable and general help panel
#define ID_MAINWINDOW 10004       // template, frame, icon
#define ID_PUSHBUTTONSEND 10007   // "~Send"
#define ID_PUSHBUTTONEXIT 10008   // "E~xit"

// ---- Ptest as the shared shell runs it (PtestState.cpp) --------------------------
extern const GPFAPPLICATION PtestApplication;

// ---- the main window's commands (Ptest.cpp) --------------------------------------
VOID CommandMainWindow(PGPFPARMS pGpfParms);
VOID ActionPushButtonSend(PGPFPARMS pGpfParms);
VOID ActionPushButtonExit(PGPFPARMS pGpfParms);
// What Send would hand a report to; it does nothing.
VOID send_data(PGPFPARMS pGpfParms);

#endif
