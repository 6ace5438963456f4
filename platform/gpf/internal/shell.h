// What the shared shell's own files use: the registered program and its help
// instance. Only files of gpf_shell include this.
#ifndef PELORIN_GPF_INTERNAL_SHELL_H
#define PELORIN_GPF_INTERNAL_SHELL_H

#include "gpf/gpfapp.h"

namespace gpf {

// The registered program (GpfRegisterApplication); null before there is one.
const GPFAPPLICATION *registered_application();
// The registered program, where start-up has run and there must be one.
inline const GPFAPPLICATION &application() { return *registered_application(); }

// Shown whenever nothing more particular is found.
inline constexpr ULONG kGeneralHelpPanel = 10000;

// The program's help instance, 0 when there is none (or no program is registered).
HWND help_instance();
// Gives help up for the rest of the run: destroys the instance and clears it.
void end_help_instance();
// Asks the help instance to show panel; true when it says the panel was shown.
// Without a help instance nothing is shown.
bool show_help_panel(ULONG panel);

}  // namespace gpf

#endif
