// The viewer's shell state, with the values it has before start-up runs, and the
// table with which the shared start-up, main window and shell routines run the
// viewer.
#include "viewer/Pelorin.h"

LONG Argc = 0;
PSZ *Argv = nullptr;
HMODULE hmodPelorin = 0;
PCSZ szTaskList = nullptr;
HAB habMainTask = 0;
HMQ hmqMainTask = 0;
HWND hwndHelp = 0;
HWND hwndFrameMainWindow = 0;
HWND hwndMainWindow = 0;
SWCNTRL Swctl = {};
BOOL EndOfAppl = FALSE;

const GPFAPPLICATION PelorinApplication = {
    "Report Preview",
    "Pelorin.Hlp",
    &habMainTask,
    &hmodPelorin,
    &hwndHelp,
    &Swctl,
    &Argc,
    &Argv,
    &szTaskList,
    &hmqMainTask,
    &hwndFrameMainWindow,
    &hwndMainWindow,
    &EndOfAppl,
    CommandMainWindow,
    WmInitWndMainWindow,
    WmDestroyMainWindow,
};
