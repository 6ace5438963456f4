// The test program's shell state and message strings; see test_shell.h.
#include "test_shell.h"

#include "pm/pmres.h"

HAB habTest = 0;
HMODULE hmodTest = 0;
HWND hwndHelpTest = 0;
SWCNTRL SwctlTest = {};

namespace {


// Message strings of the form "alarm:style text", and some that lack a part.
const STRINGTITEM kStrings[] = {
    {101, "01:16432 Printing is complete."},
    {102, "02:16448 Printing failed."},
    {103, "-1:0 Plain box"},
    {104, "0:16416 Text  with   several blanks "},
    {105, "1:16432"},
    {106, "no colon at all"},
    {107, "2:4 Delete the report?"},
    {108, "-1:16432  leading blank"},
};
const STRINGTEMPLATE kStringTable = {sizeof kStrings / sizeof kStrings[0], kStrings};
const PMRESOURCE kResources[] = {{RT_STRING, 101, &kStringTable}};
PM_RESOURCES(kResources);

GPFAPPLICATION shell_values() {
  GPFAPPLICATION app{};
  app.phabMainTask = &habTest;
  app.phmod = &hmodTest;
  app.phwndHelp = &hwndHelpTest;
  app.pSwctl = &SwctlTest;
  return app;
}

}  // namespace

const GPFAPPLICATION kTestApplication = shell_values();
