// The program's help instance as the shared shell routines see it (from the registered
// shell state), and showing a help panel through it. For the files of gpf_shell only.
#ifndef PELORIN_GPF_SHELLHELP_H
#define PELORIN_GPF_SHELLHELP_H

#include "gpf/gpfshell.h"

namespace gpf {

// Shown whenever nothing more particular is found.
inline constexpr ULONG kGeneralHelpPanel = 10000;

// The program's help instance, 0 when there is none (or no state is registered).
HWND help_instance();
// Gives help up for the rest of the run: destroys the instance and clears it.
void end_help_instance();
// Asks the help instance to show panel; true when it says the panel was shown.
// Without a help instance nothing is shown.
bool show_help_panel(ULONG panel);

}  // namespace gpf

#endif
