/* The generated program's shell, written once for every program built on the kit:
 * start-up, message loop and shutdown, the main window's procedure with its message
 * routing, and the routines every generated window uses (default window procedure,
 * help, numbered message boxes). A program describes itself in a GPFAPPLICATION (its
 * titles, where it keeps its shell values, its command routing and its hooks) and
 * hands it to GpfRunApplication from its main; that is its one registration. */
#ifndef PELORIN_GPF_GPFAPP_H
#define PELORIN_GPF_GPFAPP_H

#include "gpf/gpf.h"

PM_BEGIN_DECLS

/* A generated handler: CommandMainWindow, an action or a hook. */
typedef VOID (*PFNGPFHANDLER)(PGPFPARMS pGpfParms);

typedef struct _GPFAPPLICATION {
  PCSZ pszTaskListTitle;  /* title of the task-list entry and of the help window */
  PCSZ pszHelpLibrary;    /* help library file name */
  /* The program's shell values: the ones the shared routines read (anchor block,
   * resource module, help instance, task-list entry), then the rest. */
  HAB *phabMainTask;
  HMODULE *phmod;
  HWND *phwndHelp;
  SWCNTRL *pSwctl;
  LONG *pArgc;
  PSZ **pArgv;
  PCSZ *pszTaskList;
  HMQ *phmqMainTask;
  HWND *phwndFrameMainWindow;
  HWND *phwndMainWindow;
  BOOL *pEndOfAppl;
  /* The main window's command routing. It is called with the taken bit of Flag set
   * and hwndControl filled in, and clears the bit for a command no action takes. */
  PFNGPFHANDLER pfnCommandMainWindow;
  /* The hooks at WM_INITDLG (after the default processing) and at WM_DESTROY (while
   * the window is whole); NULL for a program without one. */
  PFNGPFHANDLER pfnWmInitWndMainWindow;
  PFNGPFHANDLER pfnWmDestroyMainWindow;
} GPFAPPLICATION;

/* The whole run: start-up, the message loop until WM_QUIT, shutdown, and the end of
 * the process (exit code 0 on every path), which takes any other thread with it. */
__attribute__((noreturn)) VOID GpfRunApplication(const GPFAPPLICATION *pApplication, int argc, char *argv[]);

/* Makes pApplication the program that the routines below serve; the print job thread
 * may read it, so it is set before any other thread starts. StartApplication does it;
 * code that uses the routines without the shared start-up (a test) calls it first. */
VOID GpfRegisterApplication(const GPFAPPLICATION *pApplication);

/* The run in its three parts. StartApplication registers the program and gives FALSE
 * when it ended the window system again (a kit of the wrong level, or no main
 * window); the caller then ends the process. */
BOOL StartApplication(const GPFAPPLICATION *pApplication, int argc, char *argv[]);
VOID RunMessageLoop(VOID);
VOID ShutDownApplication(VOID);

/* Shows the "Invalid P2C Level" box unless level is the one the shell was made for. */
BOOL KitLevelAccepted(SHORT level);
VOID InitializeApplication(VOID);
VOID EndApplication(VOID);
HWND CreateMainWindow(PVOID pCrtParms);
BOOL ShowMainWindow(PVOID pCrtParms);
VOID APIENTRY AsynShowMainWindow(PVOID pCrtParms);

/* The main window: the procedure of the class "MainWindow", which keeps the window's
 * GPFPARMS record, and the routing of each message. */
MRESULT EXPENTRY fnwpMainWindow(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT ProcessMainWindow(PGPFPARMS pGpfParms);

/* The routines of every generated window; they read the registered program's shell
 * values. The window's GPFPARMS record is in QWL_USER; at WM_DESTROY it is released
 * with free(), so the window procedure allocates it with calloc(). */
MRESULT GpfDefWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
VOID GpfDisplayHelp(HWND hwnd);
/* Shows string-table message Id ("alarm:style text") in a box; returns its MBID_
 * reply, or 0 when nothing was shown. Any thread with a message queue may call it. */
SHORT GpfSendMsg(SHORT Id);
/* GpfSendMsg with a detail shown under the message's text (null or empty: none). */
SHORT GpfSendMsgDetail(SHORT Id, PCSZ pszDetail);

PM_END_DECLS

#endif
