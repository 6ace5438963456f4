// The program's help instance as the shared shell routines see it: reading it from
// the registered shell state, showing a panel, and giving help up.
#include "gpf/shellhelp.h"

namespace gpf {

HWND help_instance() {
  const GPFSHELLSTATE *state = GpfQueryShellState();
  return state && state->phwndHelp ? *state->phwndHelp : 0;
}

void end_help_instance() {
  const GPFSHELLSTATE *state = GpfQueryShellState();
  if (!state || !state->phwndHelp || !*state->phwndHelp) return;
  WinDestroyHelpInstance(*state->phwndHelp);
  *state->phwndHelp = 0;
}

bool show_help_panel(ULONG panel) {
  HWND help = help_instance();
  // A send to a window that is not there also answers 0, which would read as "shown".
  if (!help || !WinIsWindow(0, help)) return false;
  return WinSendMsg(help, HM_DISPLAY_HELP, MPFROMSHORT(panel), MPFROMSHORT(HM_RESOURCEID)) == nullptr;
}

}  // namespace gpf
