// The viewer's shell state, with the values it has before start-up runs, its
// registration for the shell routines that both programs share, and the table with
// which the shared start-up and main window run the viewer.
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

namespace {
const GPFSHELLSTATE kShellState = {&habMainTask, &hmodPelorin, &hwndHelp, &Swctl};
GPF_SHELL_STATE(kShellState);
}  // namespace

const GPFAPPLICATION PelorinApplication = {
    "Report Preview",
    "Pelorin.Hlp",
    &kShellState,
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
