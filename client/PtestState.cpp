// Ptest's shell state, with the values it has before start-up runs, its registration
// for the shell routines that both programs share, and the table with which the
// shared start-up and main window run Ptest: no hooks at initialisation and
// destruction.
#include "client/Ptest.h"

LONG Argc = 0;
PSZ *Argv = nullptr;
HMODULE hmodPtest = 0;
PCSZ szTaskList = nullptr;
HAB habMainTask = 0;
HMQ hmqMainTask = 0;
HWND hwndHelp = 0;
HWND hwndFrameMainWindow = 0;
HWND hwndMainWindow = 0;
SWCNTRL Swctl = {};
BOOL EndOfAppl = FALSE;

namespace {
const GPFSHELLSTATE kShellState = {&habMainTask, &hmodPtest, &hwndHelp, &Swctl};
GPF_SHELL_STATE(kShellState);
}  // namespace

const GPFAPPLICATION PtestApplication = {
    "Ptest",
    "Ptest.Hlp",
    &kShellState,
    &Argc,
    &Argv,
    &szTaskList,
    &hmqMainTask,
    &hwndFrameMainWindow,
    &hwndMainWindow,
    &EndOfAppl,
    CommandMainWindow,
    nullptr,
    nullptr,
};
