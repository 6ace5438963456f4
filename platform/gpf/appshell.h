// The running program's shell values under their own names, for the files of the
// shared start-up and main window (gpf_shell only).
#ifndef PELORIN_GPF_APPSHELL_H
#define PELORIN_GPF_APPSHELL_H

#include "gpf/gpfapp.h"

namespace gpf {

struct Shell {
  const GPFAPPLICATION &app;
  LONG &Argc;
  PSZ *&Argv;
  HMODULE &hmod;
  PCSZ &szTaskList;
  HAB &habMainTask;
  HMQ &hmqMainTask;
  HWND &hwndHelp;
  HWND &hwndFrameMainWindow;
  HWND &hwndMainWindow;
  SWCNTRL &Swctl;
  BOOL &EndOfAppl;
};

// The program that start-up runs from now on; everything runs on its main thread.
void set_application(const GPFAPPLICATION &app);
// The values of the program given to start-up; only after start-up has begun.
Shell shell();

}  // namespace gpf

#endif
