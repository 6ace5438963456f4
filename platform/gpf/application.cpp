// The generated program's start-up, message loop and shutdown, shared by both
// programs. Everything runs on the program's first thread, the main (window) thread.
// Other threads of the program are not waited for: the process ends with them.
#include <cstring>

#include "dos/doscalls.h"
#include "gpf/appshell.h"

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

VOID CopyTaskListTitle(gpf::Shell s) {
  std::memset(s.Swctl.szSwtitle, 0, sizeof s.Swctl.szSwtitle);
  std::strncpy(s.Swctl.szSwtitle, s.szTaskList, sizeof s.Swctl.szSwtitle - 1);
}

// Help is optional: when it cannot be had, start-up says so and goes on without it.
VOID StartHelp(gpf::Shell s) {
  HELPINIT hinit = {};
  hinit.cb = sizeof hinit;
  hinit.ulReturnCode = 0;
  hinit.pszTutorialName = nullptr;
  hinit.phtHelpTable = PM_RESOURCE_HELPTABLE(kHelpTableId);
  hinit.hmodHelpTableModule = s.hmod;
  hinit.hmodAccelActionBarModule = 0;
  hinit.idAccelTable = 0;
  hinit.idActionBar = 0;
  hinit.pszHelpWindowTitle = const_cast<PSZ>(s.szTaskList);  // the help manager only reads them
  hinit.fShowPanelId = 0;
  hinit.pszHelpLibraryName = const_cast<PSZ>(s.app.pszHelpLibrary);

  s.hwndHelp = WinCreateHelpInstance(s.habMainTask, &hinit);
  if (!s.hwndHelp) {
    StartupBox("Help Not Available", "Help Creation Error");
  } else if (hinit.ulReturnCode != 0) {
    StartupBox("Help Terminated Due to Error", "Help Creation Error");
    WinDestroyHelpInstance(s.hwndHelp);
    s.hwndHelp = 0;
  }
}

// The main window's task-list entry, with the frame's icon.
VOID AddTaskListEntry(gpf::Shell s) {
  HPOINTER hptrIcon =
      static_cast<HPOINTER>(LONGFROMMR(WinSendMsg(s.hwndFrameMainWindow, WM_QUERYICON, nullptr, nullptr)));
  PID Pid = 0;
  TID Tid = 0;
  WinQueryWindowProcess(s.hwndFrameMainWindow, &Pid, &Tid);
  s.Swctl.hwnd = s.hwndFrameMainWindow;
  s.Swctl.hwndIcon = hptrIcon;
  s.Swctl.hprog = 0;
  s.Swctl.idProcess = Pid;
  s.Swctl.idSession = 0;
  s.Swctl.uchVisibility = SWL_VISIBLE;
  s.Swctl.fbJump = SWL_JUMPABLE;
  CopyTaskListTitle(s);
  WinAddSwitchEntry(&s.Swctl);
}

VOID EndWindowSystem(gpf::Shell s) {
  WinDestroyMsgQueue(s.hmqMainTask);
  WinTerminate(s.habMainTask);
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
  gpf::set_application(*pApplication);
  gpf::Shell s = gpf::shell();
  s.Argc = argc;
  s.Argv = argv;
  s.hmod = 0;
  s.hwndHelp = 0;
  s.szTaskList = s.app.pszTaskListTitle;
  s.EndOfAppl = FALSE;

  s.habMainTask = WinInitialize(0);
  s.hmqMainTask = WinCreateMsgQueue(s.habMainTask, kMainQueueSize);
  WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP, SPTR_WAIT, FALSE));
  CopyTaskListTitle(s);
  InitializeApplication();

  if (!KitLevelAccepted(GpfP2CLevel())) {
    EndWindowSystem(s);
    return FALSE;
  }
  StartHelp(s);

  CreateMainWindow(nullptr);
  if (!s.hwndFrameMainWindow || !s.hwndMainWindow) {
    EndWindowSystem(s);
    return FALSE;
  }
  AddTaskListEntry(s);
  ShowMainWindow(nullptr);
  return TRUE;
}

VOID RunMessageLoop(VOID) {
  gpf::Shell s = gpf::shell();
  QMSG qmsg;
  while (!s.EndOfAppl) {
    if (WinGetMsg(s.habMainTask, &qmsg, 0, 0, 0))
      WinDispatchMsg(s.habMainTask, &qmsg);
    else
      EndApplication();
  }
}

VOID ShutDownApplication(VOID) {
  gpf::Shell s = gpf::shell();
  WinDestroyWindow(s.hwndFrameMainWindow);  // the window's destruction hook runs on the way
  if (s.hwndHelp) WinDestroyHelpInstance(s.hwndHelp);
  EndWindowSystem(s);
}

VOID InitializeApplication(VOID) {
  gpf::Shell s = gpf::shell();
  GpfInitThread(s.habMainTask, s.hmqMainTask);
}

VOID EndApplication(VOID) { gpf::shell().EndOfAppl = TRUE; }

HWND CreateMainWindow(PVOID pCrtParms) {
  gpf::Shell s = gpf::shell();
  WinRegisterClass(s.habMainTask, "MainWindow", fnwpMainWindow,
                   CS_CLIPSIBLINGS | CS_SAVEBITS | CS_SYNCPAINT | CS_SIZEREDRAW | CS_MOVENOTIFY, 16);
  s.hwndFrameMainWindow = GpfCreateTemplate(kMainWindowId, s.hmod, HWND_DESKTOP, HWND_DESKTOP, pCrtParms, 0, 0);
  return s.hwndFrameMainWindow;
}

BOOL ShowMainWindow(PVOID pCrtParms) {
  GpfExecAsyncProc(AsynShowMainWindow, pCrtParms, gpf::shell().hmqMainTask);
  return FALSE;
}

VOID APIENTRY AsynShowMainWindow(PVOID pCrtParms) {
  gpf::Shell s = gpf::shell();
  if (!s.hwndFrameMainWindow) CreateMainWindow(pCrtParms);
  WinSetWindowPos(s.hwndFrameMainWindow, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER | SWP_SHOW | SWP_ACTIVATE);
  WinShowWindow(s.hwndMainWindow, TRUE);
}

}  // extern "C"
