// Module Pelorin: the viewer's start-up, message loop and shutdown. Everything runs on
// the program's first thread, the main (window) thread. The report reader and print
// job threads are not waited for: the process ends with them.
#include "viewer/Pelorin.h"

#include <cstring>

namespace {

constexpr SHORT kKitLevel = 2;  // the kit level the shell was generated for
constexpr LONG kMainQueueSize = 1024;
constexpr ULONG kStartupBoxId = 1;
constexpr ULONG kStartupBoxStyle = MB_OK | MB_MOVEABLE;

CHAR szTaskListTitle[] = "Report Preview";
CHAR szHelpLibrary[] = "Pelorin.Hlp";

VOID StartupBox(PCSZ text, PCSZ caption) {
  WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, text, caption, kStartupBoxId, kStartupBoxStyle);
}

VOID CopyTaskListTitle() {
  std::memset(Swctl.szSwtitle, 0, sizeof Swctl.szSwtitle);
  std::strncpy(Swctl.szSwtitle, szTaskList, sizeof Swctl.szSwtitle - 1);
}

// Help is optional: when it cannot be had, start-up says so and goes on without it.
VOID StartHelp() {
  HELPINIT hinit = {};
  hinit.cb = sizeof hinit;
  hinit.ulReturnCode = 0;
  hinit.pszTutorialName = nullptr;
  hinit.phtHelpTable = PM_RESOURCE_HELPTABLE(ID_HELPTABLE);
  hinit.hmodHelpTableModule = hmodPelorin;
  hinit.hmodAccelActionBarModule = 0;
  hinit.idAccelTable = 0;
  hinit.idActionBar = 0;
  hinit.pszHelpWindowTitle = szTaskList;
  hinit.fShowPanelId = 0;
  hinit.pszHelpLibraryName = szHelpLibrary;

  hwndHelp = WinCreateHelpInstance(habMainTask, &hinit);
  if (!hwndHelp) {
    StartupBox("Help Not Available", "Help Creation Error");
  } else if (hinit.ulReturnCode != 0) {
    StartupBox("Help Terminated Due to Error", "Help Creation Error");
    WinDestroyHelpInstance(hwndHelp);
    hwndHelp = 0;
  }
}

// The main window's task-list entry, with the frame's icon.
VOID AddTaskListEntry() {
  HPOINTER hptrIcon = static_cast<HPOINTER>(LONGFROMMR(WinSendMsg(hwndFrameMainWindow, WM_QUERYICON, nullptr, nullptr)));
  PID Pid = 0;
  TID Tid = 0;
  WinQueryWindowProcess(hwndFrameMainWindow, &Pid, &Tid);
  Swctl.hwnd = hwndFrameMainWindow;
  Swctl.hwndIcon = hptrIcon;
  Swctl.hprog = 0;
  Swctl.idProcess = Pid;
  Swctl.idSession = 0;
  Swctl.uchVisibility = SWL_VISIBLE;
  Swctl.fbJump = SWL_JUMPABLE;
  CopyTaskListTitle();
  WinAddSwitchEntry(&Swctl);
}

VOID EndWindowSystem() {
  WinDestroyMsgQueue(hmqMainTask);
  WinTerminate(habMainTask);
}

}  // namespace

BOOL KitLevelAccepted(SHORT level) {
  if (level == kKitLevel) return TRUE;
  StartupBox("Gpf Verion Error", "Invalid P2C Level");  // the text as the program has always shown it
  return FALSE;
}

BOOL StartApplication(int argc, char *argv[]) {
  Argc = argc;
  Argv = argv;
  hmodPelorin = 0;
  hwndHelp = 0;
  szTaskList = szTaskListTitle;
  EndOfAppl = FALSE;

  habMainTask = WinInitialize(0);
  hmqMainTask = WinCreateMsgQueue(habMainTask, kMainQueueSize);
  WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP, SPTR_WAIT, FALSE));
  CopyTaskListTitle();
  InitializeApplication();

  if (!KitLevelAccepted(GpfP2CLevel())) {
    EndWindowSystem();
    return FALSE;
  }
  StartHelp();

  CreateMainWindow(nullptr);
  if (!hwndFrameMainWindow || !hwndMainWindow) {
    EndWindowSystem();
    return FALSE;
  }
  AddTaskListEntry();
  ShowMainWindow(nullptr);
  return TRUE;
}

VOID RunMessageLoop(VOID) {
  QMSG qmsg;
  while (!EndOfAppl) {
    if (WinGetMsg(habMainTask, &qmsg, 0, 0, 0))
      WinDispatchMsg(habMainTask, &qmsg);
    else
      EndApplication();
  }
}

VOID ShutDownApplication(VOID) {
  WinDestroyWindow(hwndFrameMainWindow);  // the window saves its geometry on the way
  if (hwndHelp) WinDestroyHelpInstance(hwndHelp);
  EndWindowSystem();
}

VOID InitializeApplication(VOID) { GpfInitThread(habMainTask, hmqMainTask); }

VOID EndApplication(VOID) { EndOfAppl = TRUE; }

HWND CreateMainWindow(PVOID pCrtParms) {
  WinRegisterClass(habMainTask, "MainWindow", fnwpMainWindow,
                   CS_CLIPSIBLINGS | CS_SAVEBITS | CS_SYNCPAINT | CS_SIZEREDRAW | CS_MOVENOTIFY, 16);
  hwndFrameMainWindow = GpfCreateTemplate(ID_MAINWINDOW, hmodPelorin, HWND_DESKTOP, HWND_DESKTOP, pCrtParms, 0, 0);
  return hwndFrameMainWindow;
}

BOOL ShowMainWindow(PVOID pCrtParms) {
  GpfExecAsyncProc(AsynShowMainWindow, pCrtParms, hmqMainTask);
  return FALSE;
}

VOID APIENTRY AsynShowMainWindow(PVOID pCrtParms) {
  if (!hwndFrameMainWindow) CreateMainWindow(pCrtParms);
  WinSetWindowPos(hwndFrameMainWindow, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER | SWP_SHOW | SWP_ACTIVATE);
  WinShowWindow(hwndMainWindow, TRUE);
}
