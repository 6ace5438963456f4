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
#define ID_ACTIONPRINTTO 10008 // "Print ~to…" (also Ctrl+P)
#define ID_ACTIONCANCELPRINT 10009 // "~Cancel printing" (also Escape), while a job prints
#define ID_MSG_PRINTED 10020   // "Printing is complete."
#define ID_MSG_PRINTFAILED 10021
#define ID_MSG_PRINTCANCELLED 10022  // "Printing was cancelled."

// Reading the report: the frame's controls under the list, and their dialogs.
#define ID_STATUSLINE 10010    // the status line: where the view is, how far the report came
#define ID_FINDBAR 10011       // the find bar, above the status line (a dialog template too)
#define ID_FINDTEXT 10012      //   its entry field
#define ID_FINDNEXT 10013      //   "~Next", the default button
#define ID_FINDPREV 10014      //   "Pre~vious"
#define ID_FINDCASE 10015      //   "~Match case"
#define ID_FINDNOTE 10016      //   what the last search found: "Not found", "Wrapped to the top"
#define ID_GOTO 10017          // the "Go to" dialog
#define ID_GOTOTEXT 10018      //   its entry field: a line number, or "p" and a page number
#define ID_GOTONOTE 10019      //   what it cannot go to

// Menus and their commands.
#define ID_MENUEDIT 10030      // "~Edit"
#define ID_ACTIONFIND 10031
#define ID_ACTIONFINDNEXT 10032
#define ID_ACTIONFINDPREV 10033
#define ID_ACTIONCOPY 10034
#define ID_ACTIONSELECTALL 10035
#define ID_MENUVIEW 10040      // "~View"
#define ID_ACTIONGOTO 10041
#define ID_ACTIONNEXTPAGE 10042
#define ID_ACTIONPREVPAGE 10043
#define ID_ACTIONZOOMIN 10044
#define ID_ACTIONZOOMOUT 10045
#define ID_ACTIONZOOMRESET 10046
#define ID_ACTIONSHOWESC 10047
#define ID_ACTIONCPAUTO 10048  // the code page items: automatic, 437, UTF-8, Latin-1
#define ID_ACTIONCP437 10049
#define ID_ACTIONCPUTF8 10050
#define ID_ACTIONCPLATIN1 10051
#define ID_MENUHELP 10060      // "~Help"
#define ID_ACTIONKEYSHELP 10061
#define ID_ACTIONHELP 10062

// Saving the report as a PDF document.
#define ID_ACTIONPDF 10080     // "~Save as PDF…"
#define ID_MSG_PDFSAVED 10081  // "The report is saved as a PDF document."
#define ID_MSG_PDFFAILED 10082

// The "Print to" dialog: where, which pages, how many copies.
#define ID_PRINTTO 10090        // the dialog (and its help panel)
#define ID_PTQUEUE 10091        //   "~Printer:" radio button, and its list of queues
#define ID_PTQUEUELIST 10092
#define ID_PTREMOTE 10093       //   a queue typed by hand (queue@host), radio button and entry field
#define ID_PTREMOTETEXT 10094
#define ID_PTFILE 10095         //   a file or device, radio button and entry field, and "~Browse…"
#define ID_PTFILETEXT 10096
#define ID_PTBROWSE 10097
#define ID_PTALL 10098          //   the pages: all, the current one, or those typed
#define ID_PTCURRENT 10099
#define ID_PTRANGE 10100
#define ID_PTRANGETEXT 10101
#define ID_PTCOPIES 10102       //   the number of copies
#define ID_PTSETUP 10103        //   "~Send the report's setup first"
#define ID_PTNOTE 10104         //   what is wrong with the choice
#define ID_PTHELP 10105         //   "Help"

// ---- the viewer as the shared shell runs it (PelorinState.cpp) -------------------
extern const GPFAPPLICATION PelorinApplication;

// ---- the main window's commands and hooks (MainWindow.cpp) -----------------------
VOID CommandMainWindow(PGPFPARMS pGpfParms);
VOID ActionActionExit(PGPFPARMS pGpfParms);
VOID ActionActionPrint(PGPFPARMS pGpfParms);
VOID ActionActionPdf(PGPFPARMS pGpfParms);
VOID ActionActionPrintTo(PGPFPARMS pGpfParms);
VOID ActionActionCancelPrint(PGPFPARMS pGpfParms);
VOID ActionListBox(PGPFPARMS pGpfParms);
VOID ActionStatusLine(PGPFPARMS pGpfParms);
VOID ActionReading(PGPFPARMS pGpfParms);
VOID WmInitWndMainWindow(PGPFPARMS pGpfParms);
VOID WmDestroyMainWindow(PGPFPARMS pGpfParms);

// Disables (fGray TRUE) or enables the commands that must wait while a job reads the
// report list: Print, Print to, Save as PDF and Exit. Any thread.
void gray_job_commands(HWND hwnd, BOOL fGray);

#endif
