// The viewer program's entry point: start-up, the message loop and shutdown, then
// the end of the process, which takes a running reader or print thread with it.
#include "dos/doscalls.h"
#include "viewer/Pelorin.h"

int main(int argc, char *argv[]) {
  if (StartApplication(argc, argv)) {
    RunMessageLoop();
    ShutDownApplication();
  }
  DosExit(EXIT_PROCESS, 0);
}
