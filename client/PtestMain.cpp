// The test client's entry point: answers --help and --version, and otherwise shows
// its window on the desktop and hands the run to the shared shell, from start-up to
// the end of the process.
#include "client/Ptest.h"
#include "gpf/gpfcmdline.h"
#include "pm/pmqt.h"

namespace {

const char kUsage[] =
    "Usage: ptest\n"
    "       ptest --help | --version\n"
    "\n"
    "The test client of Pelorin's client library: a window with the push buttons\n"
    "Send and Exit. Send does nothing (it starts no viewer); Exit or closing the\n"
    "window ends it. Other arguments are ignored.\n"
    "\n"
    "Keys: Alt+S Send, Alt+X Exit, F1 help.\n"
    "\n"
    "Environment:\n"
    "  DISPLAY          the X display (or WAYLAND_DISPLAY);\n"
    "                   QT_QPA_PLATFORM=offscreen runs without any\n"
    "  HELP             more directories for the help file Ptest.Hlp, with ':'\n"
    "  PMPRINTF_SOCKET  the socket that trace lines go to (see pmprintf(1))\n"
    "\n"
    "Exit status: 0 when the window is closed, 1 when no display can be opened.\n"
    "\n"
    "See ptest(1).\n";

const GPFCOMMANDLINE kCommandLine = {"ptest", kUsage, nullptr};

}  // namespace

int main(int argc, char *argv[]) {
  int status = GpfAnswerCommandLine(&kCommandLine, argc, argv);
  if (status >= 0) return status;
  WinUseQtDisplay();
  GpfRunApplication(&PtestApplication, argc, argv);
}
