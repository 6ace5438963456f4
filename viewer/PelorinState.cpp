// The viewer's shell state, with the values it has before start-up runs, and its
// registration for the shell routines that both programs share.
#include "viewer/Pelorin.h"

#include "gpf/gpfshell.h"

LONG Argc = 0;
PSZ *Argv = nullptr;
HMODULE hmodPelorin = 0;
PSZ szTaskList = nullptr;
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
