// Module Pelorin: the viewer's shell. The process-wide values that start-up sets and
// that the main window, the message boxes and the command-line reading use, and the
// shell's entry points (start-up, the main window and its commands).
#ifndef PELORIN_VIEWER_PELORIN_H
#define PELORIN_VIEWER_PELORIN_H

#include "gpf/gpf.h"

// ---- shell state: written on the main thread only -------------------------------
extern LONG Argc;                  // argument count given to main
extern PSZ *Argv;                  // argument vector given to main; view_title may advance its entries
extern HMODULE hmodPelorin;        // resource module: 0, the program itself
extern PSZ szTaskList;             // "Report Preview": task-list and help window title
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

// ---- start-up and shutdown (Pelorin.cpp) ----------------------------------------
// The program's run, in three parts that main (PelorinMain.cpp) calls in order
// before it ends the process: start-up up to the shown main window (FALSE when it
// ended the window system again: a kit of the wrong level, or no main window), the
// message loop until WM_QUIT, and shutdown (main window, help, queue, window system).
BOOL StartApplication(int argc, char *argv[]);
VOID RunMessageLoop(VOID);
VOID ShutDownApplication(VOID);
// Shows the "Invalid P2C Level" box unless level is the one the shell was made for.
BOOL KitLevelAccepted(SHORT level);
VOID InitializeApplication(VOID);
VOID EndApplication(VOID);
HWND CreateMainWindow(PVOID pCrtParms);
BOOL ShowMainWindow(PVOID pCrtParms);
VOID APIENTRY AsynShowMainWindow(PVOID pCrtParms);

// ---- the main window (MainWindow.cpp) -------------------------------------------
MRESULT EXPENTRY fnwpMainWindow(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT ProcessMainWindow(PGPFPARMS pGpfParms);
VOID CommandMainWindow(PGPFPARMS pGpfParms);
VOID ActionActionExit(PGPFPARMS pGpfParms);
VOID ActionActionPrint(PGPFPARMS pGpfParms);
VOID ActionListBox(PGPFPARMS pGpfParms);
VOID WmInitWndMainWindow(PGPFPARMS pGpfParms);
VOID WmDestroyMainWindow(PGPFPARMS pGpfParms);

#endif
