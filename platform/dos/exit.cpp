// DosExit: the end of a thread or of the whole process.
#include <pthread.h>
#include <unistd.h>

#include <cstdio>

#include "dos/doscalls.h"

VOID DosExit(ULONG ulAction, ULONG ulResult) {
  if (ulAction == EXIT_THREAD) pthread_exit(nullptr);
  // The process ends with every thread at once, as the old system ended it: exit()
  // would run static destructors while a reader or print thread still uses the
  // objects they destroy. Only stdout is flushed: fflush(NULL) would wait for the
  // lock of stdin, which a reader thread blocked in a read holds.
  std::fflush(stdout);
  _exit(static_cast<int>(ulResult & 0xFF));
}
