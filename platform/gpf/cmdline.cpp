// The command-line answers that come before any window: see gpfcmdline.h.
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "gpf/gpfcmdline.h"

namespace {

// 0 when the whole text reached standard output, else 1 with the reason on standard
// error (a --help piped into a closed reader must not claim success).
int print_answer(const GPFCOMMANDLINE *pCommandLine, const char *text) {
  if (std::fputs(text, stdout) == EOF || std::fflush(stdout) == EOF) {
    std::fprintf(stderr, "%s: cannot write to standard output\n", pCommandLine->pszProgram);
    return 1;
  }
  return 0;
}

}  // namespace

extern "C" int GpfAnswerCommandLine(const GPFCOMMANDLINE *pCommandLine, int argc, char *argv[]) {
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) return print_answer(pCommandLine, pCommandLine->pszUsage);
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    char version[128];
    std::snprintf(version, sizeof version, "%s %s\n", pCommandLine->pszProgram, PELORIN_VERSION);
    return print_answer(pCommandLine, version);
  }
  if (pCommandLine->pszTerminalInput && isatty(STDIN_FILENO)) {
    std::fprintf(stderr, "%s\n", pCommandLine->pszTerminalInput);
    return GPF_EXIT_TERMINAL_INPUT;
  }
  return -1;
}
