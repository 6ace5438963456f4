// The viewer program's entry point: answers --help and --version, refuses a terminal
// on standard input (the report comes through a pipe), and otherwise shows its
// window on the desktop and hands the run to the shared shell, from start-up to the
// end of the process, which takes a running reader or print thread with it.
#include "gpf/gpfcmdline.h"
#include "pm/pmqt.h"
#include "viewer/Pelorin.h"

namespace {

const char kUsage[] =
    "Usage: REPORT-PROGRAM | pelorin [DESTINATION] [TITLE WORD]...\n"
    "       pelorin --help | --version\n"
    "\n"
    "Shows the text report that arrives on standard input in a window, line by line\n"
    "while it arrives, with printer escape sequences hidden. Once the report has\n"
    "ended, \"Print\" sends it, escape sequences unchanged, to the destination.\n"
    "\n"
    "Destination: an argument that begins with one of these (the last one wins):\n"
    "  +QUEUE, @QUEUE  a CUPS print queue (QUEUE, or QUEUE@HOST of another scheduler)\n"
    "  -NAME, /NAME    a device or a file: PRN and LPT1..LPT9 (any case, an optional\n"
    "                  colon) print raw to the default CUPS queue, NUL discards the\n"
    "                  report, any other NAME is a file, created or emptied\n"
    "  none            PRN\n"
    "Every other argument is a word of the window's title. After a lone \"--\" every\n"
    "argument is a title word. --help and --version count only as the sole argument;\n"
    "beside others \"--help\" names the file \"-help\".\n"
    "\n"
    "Keys: Alt+P Print, Alt+X or F3 Exit, F1 help (and its keys help), Ctrl+F find,\n"
    "Ctrl+G next match, Ctrl+L go to, Ctrl+PgDn/PgUp next/previous page, Ctrl+C copy,\n"
    "Ctrl+plus/minus/0 text size.\n"
    "\n"
    "Environment:\n"
    "  PELOINI, TEMP, TMP  the directory of Pelorin.ini, which keeps the window's\n"
    "                      place: the first one set (set but empty: the current\n"
    "                      directory); none set: $XDG_CONFIG_HOME/pelorin, by\n"
    "                      default ~/.config/pelorin\n"
    "  CUPS_SERVER         the CUPS scheduler that queues and PRN go through\n"
    "  DISPLAY             the X display (or WAYLAND_DISPLAY);\n"
    "                      QT_QPA_PLATFORM=offscreen runs without any\n"
    "  HELP                more directories for the help file Pelorin.Hlp, with ':'\n"
    "  PMPRINTF_SOCKET     the socket that trace lines go to (see pmprintf(1))\n"
    "  PELORIN_ENCODING    cp437, utf-8, latin-1 or auto (the default: UTF-8 when the\n"
    "                      report's text is, else code page 437); for the screen only\n"
    "\n"
    "Exit status: 0 when the window is closed, 1 when no display can be opened,\n"
    "2 when standard input is a terminal.\n"
    "\n"
    "See pelorin(1).\n";

const GPFCOMMANDLINE kCommandLine = {
    "pelorin", kUsage, "pelorin: standard input is a terminal; pipe a report into it, see pelorin --help"};

}  // namespace

int main(int argc, char *argv[]) {
  int status = GpfAnswerCommandLine(&kCommandLine, argc, argv);
  if (status >= 0) return status;
  WinUseQtDisplay();
  GpfRunApplication(&PelorinApplication, argc, argv);
}
