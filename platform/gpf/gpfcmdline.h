/* What a program answers on its command line before it starts the window system:
 * "--help" and "--version", each only as the sole argument (beside other arguments
 * they keep the meaning that the program gives them, so that no destination or title
 * changes meaning), and, for a program that reads its input from a pipe, a refusal of
 * standard input on a terminal, where the program would wait silently. */
#ifndef PELORIN_GPF_GPFCMDLINE_H
#define PELORIN_GPF_GPFCMDLINE_H

#include "pm/pmdef.h"

PM_BEGIN_DECLS

typedef struct _GPFCOMMANDLINE {
  PCSZ pszProgram;       /* the program's name in its answers: "pelorin" */
  PCSZ pszUsage;         /* the text that --help prints */
  PCSZ pszTerminalInput; /* the line shown when standard input is a terminal; NULL: allowed */
} GPFCOMMANDLINE;

/* Exit status of a program started with standard input on a terminal. */
#define GPF_EXIT_TERMINAL_INPUT 2

/* -1 when the program is to start; otherwise the status it is to exit with, its
 * answer written (the text of --help or --version on standard output, 0; the
 * terminal line on standard error, GPF_EXIT_TERMINAL_INPUT; 1 when the answer could
 * not be written). */
int GpfAnswerCommandLine(const GPFCOMMANDLINE *pCommandLine, int argc, char *argv[]);

PM_END_DECLS

#endif
