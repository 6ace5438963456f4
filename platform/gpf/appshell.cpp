// The program that the shared start-up runs, and its shell values by name.
#include "gpf/appshell.h"

namespace gpf {
namespace {
const GPFAPPLICATION *g_application = nullptr;  // main thread only
}

void set_application(const GPFAPPLICATION &app) { g_application = &app; }

Shell shell() {
  const GPFAPPLICATION &a = *g_application;
  const GPFSHELLSTATE &s = *a.pShellState;
  return {a,
          *a.pArgc,
          *a.pArgv,
          *s.phmod,
          *a.pszTaskList,
          *s.phabMainTask,
          *a.phmqMainTask,
          *s.phwndHelp,
          *a.phwndFrameMainWindow,
          *a.phwndMainWindow,
          *s.pSwctl,
          *a.pEndOfAppl};
}

}  // namespace gpf
