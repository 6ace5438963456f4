// The generated program's start-up, message loop and shutdown, shared by both
// programs. Everything runs on the program's first thread, the main (window) thread.
// Other threads of the program are not waited for: the process ends with them.
#include <cstring>

#include "dos/doscalls.h"
#include "gpf/internal/shell.h"

namespace {

constexpr SHORT kKitLevel = 2;  // the kit level the shell was generated for
constexpr LONG kMainQueueSize = 1024;
constexpr ULONG kStartupBoxId = 1;
constexpr ULONG kStartupBoxStyle = MB_OK | MB_MOVEABLE;
// Every program keeps its main window (template, frame, menu, accelerator table,
// icon) and its help table under these ids.
constexpr ULONG kMainWindowId = 10004;
constexpr ULONG kHelpTableId = 10000;

VOID StartupBox(PCSZ text, PCSZ caption) {
  WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, text, caption, kStartupBoxId, kStartupBoxStyle);
}

VOID CopyTaskListTitle(const GPFAPPLICATION &app) {
  SWCNTRL &swctl = *app.pSwctl;
  std::memset(swctl.szSwtitle, 0, sizeof swctl.szSwtitle);
  std::strncpy(swctl.szSwtitle, *app.pszTaskList, sizeof swctl.szSwtitle - 1);
}

// Help is optional: when it cannot be had, start-up says so and goes on without it.
VOID StartHelp(const GPFAPPLICATION &app) {
  HELPINIT hinit = {};
  hinit.cb = sizeof hinit;
  hinit.ulReturnCode = 0;
  hinit.pszTutorialName = nullptr;
  hinit.phtHelpTable = PM_RESOURCE_HELPTABLE(kHelpTableId);
  hinit.hmodHelpTableModule = *app.phmod;
  hinit.hmodAccelActionBarModule = 0;
  hinit.idAccelTable = 0;
  hinit.idActionBar = 0;
  hinit.pszHelpWindowTitle = const_cast<PSZ>(*app.pszTaskList);  // the help manager only reads them
  hinit.fShowPanelId = 0;
  hinit.pszHelpLibraryName = const_cast<PSZ>(app.pszHelpLibrary);

  HWND &help = *app.phwndHelp;
  help = WinCreateHelpInstance(*app.phabMainTask, &hinit);
  if (!help) {
    StartupBox("Help Not Available", "Help Creation Error");
  } else if (hinit.ulReturnCode != 0) {
    StartupBox("Help Terminated Due to Error", "Help Creation Error");
    WinDestroyHelpInstance(help);
    help = 0;
  }
}

// The main window's task-list entry, with the frame's icon.
VOID AddTaskListEntry(const GPFAPPLICATION &app) {
  HWND frame = *app.phwndFrameMainWindow;
  HPOINTER hptrIcon = static_cast<HPOINTER>(LONGFROMMR(WinSendMsg(frame, WM_QUERYICON, nullptr, nullptr)));
  PID Pid = 0;
  TID Tid = 0;
  WinQueryWindowProcess(frame, &Pid, &Tid);
  SWCNTRL &swctl = *app.pSwctl;
  swctl.hwnd = frame;
  swctl.hwndIcon = hptrIcon;
  swctl.hprog = 0;
  swctl.idProcess = Pid;
  swctl.idSession = 0;
  swctl.uchVisibility = SWL_VISIBLE;
  swctl.fbJump = SWL_JUMPABLE;
  CopyTaskListTitle(app);
  WinAddSwitchEntry(&swctl);
}

VOID EndWindowSystem(const GPFAPPLICATION &app) {
  WinDestroyMsgQueue(*app.phmqMainTask);
  WinTerminate(*app.phabMainTask);
}

}  // namespace

extern "C" {

VOID GpfRunApplication(const GPFAPPLICATION *pApplication, int argc, char *argv[]) {
  if (StartApplication(pApplication, argc, argv)) {
    RunMessageLoop();
    ShutDownApplication();
  }
  DosExit(EXIT_PROCESS, 0);
}

BOOL KitLevelAccepted(SHORT level) {
  if (level == kKitLevel) return TRUE;
  StartupBox("Gpf Verion Error", "Invalid P2C Level");  // the text as the programs have always shown it
  return FALSE;
}

BOOL StartApplication(const GPFAPPLICATION *pApplication, int argc, char *argv[]) {
  GpfRegisterApplication(pApplication);
  const GPFAPPLICATION &app = *pApplication;
  *app.pArgc = argc;
  *app.pArgv = argv;
  *app.phmod = 0;
  *app.phwndHelp = 0;
  *app.pszTaskList = app.pszTaskListTitle;
  *app.pEndOfAppl = FALSE;

  *app.phabMainTask = WinInitialize(0);
  *app.phmqMainTask = WinCreateMsgQueue(*app.phabMainTask, kMainQueueSize);
  WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP, SPTR_WAIT, FALSE));
  CopyTaskListTitle(app);
  InitializeApplication();

  if (!KitLevelAccepted(GpfP2CLevel())) {
    EndWindowSystem(app);
    return FALSE;
  }
  StartHelp(app);

  CreateMainWindow(nullptr);
  if (!*app.phwndFrameMainWindow || !*app.phwndMainWindow) {
    EndWindowSystem(app);
    return FALSE;
  }
  AddTaskListEntry(app);
  ShowMainWindow(nullptr);
  return TRUE;
}

VOID RunMessageLoop(VOID) {
  const GPFAPPLICATION &app = gpf::application();
  QMSG qmsg;
  while (!*app.pEndOfAppl) {
    if (WinGetMsg(*app.phabMainTask, &qmsg, 0, 0, 0))
      WinDispatchMsg(*app.phabMainTask, &qmsg);
    else
      EndApplication();
  }
}

VOID ShutDownApplication(VOID) {
  const GPFAPPLICATION &app = gpf::application();
  WinDestroyWindow(*app.phwndFrameMainWindow);  // the window's destruction hook runs on the way
  if (*app.phwndHelp) WinDestroyHelpInstance(*app.phwndHelp);
  EndWindowSystem(app);
}

VOID InitializeApplication(VOID) {
  const GPFAPPLICATION &app = gpf::application();
  GpfInitThread(*app.phabMainTask, *app.phmqMainTask);
}

VOID EndApplication(VOID) { *gpf::application().pEndOfAppl = TRUE; }

HWND CreateMainWindow(PVOID pCrtParms) {
  const GPFAPPLICATION &app = gpf::application();
  WinRegisterClass(*app.phabMainTask, "MainWindow", fnwpMainWindow,
                   CS_CLIPSIBLINGS | CS_SAVEBITS | CS_SYNCPAINT | CS_SIZEREDRAW | CS_MOVENOTIFY, 16);
  *app.phwndFrameMainWindow =
      GpfCreateTemplate(kMainWindowId, *app.phmod, HWND_DESKTOP, HWND_DESKTOP, pCrtParms, 0, 0);
  return *app.phwndFrameMainWindow;
}

BOOL ShowMainWindow(PVOID pCrtParms) {
  GpfExecAsyncProc(AsynShowMainWindow, pCrtParms, *gpf::application().phmqMainTask);
  return FALSE;
}

VOID APIENTRY AsynShowMainWindow(PVOID pCrtParms) {
  const GPFAPPLICATION &app = gpf::application();
  if (!*app.phwndFrameMainWindow) CreateMainWindow(pCrtParms);
  WinSetWindowPos(*app.phwndFrameMainWindow, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER | SWP_SHOW | SWP_ACTIVATE);
  WinShowWindow(*app.phwndMainWindow, TRUE);
}

}  // extern "C"
