// DosExit: the end of a thread or of the whole process, and the exit list of routines
// that run just before the process ends.
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <vector>

#include "dos/doscalls.h"

namespace {

std::mutex g_exit_lock;
std::vector<PFNEXITLIST> g_exit_list;
std::atomic<bool> g_exiting{false};

}  // namespace

APIRET DosExitList(ULONG ulOrderCode, PFNEXITLIST pfn) {
  std::lock_guard<std::mutex> g(g_exit_lock);
  auto found = std::find(g_exit_list.begin(), g_exit_list.end(), pfn);
  switch (ulOrderCode & 0xFF) {
    case EXLST_ADD:
      if (!pfn) return ERROR_INVALID_PARAMETER;
      if (found == g_exit_list.end()) g_exit_list.push_back(pfn);
      return NO_ERROR;
    case EXLST_REMOVE:
      if (!pfn || found == g_exit_list.end()) return ERROR_INVALID_PARAMETER;
      g_exit_list.erase(found);
      return NO_ERROR;
    case EXLST_EXIT:
      return NO_ERROR;
    default:
      return ERROR_INVALID_FUNCTION;
  }
}

VOID DosExit(ULONG ulAction, ULONG ulResult) {
  if (ulAction == EXIT_THREAD) pthread_exit(nullptr);
  // Once: a routine that ends the process itself, or a second thread that does, does
  // not run the list again.
  if (!g_exiting.exchange(true)) {
    std::vector<PFNEXITLIST> routines;
    {
      std::lock_guard<std::mutex> g(g_exit_lock);
      routines = g_exit_list;
    }
    for (PFNEXITLIST routine : routines) routine(TC_EXIT);
  }
  // The process ends with every thread at once, as the old system ended it: exit()
  // would run static destructors while a reader or print thread still uses the
  // objects they destroy. Only stdout is flushed: fflush(NULL) would wait for the
  // lock of stdin, which a reader thread blocked in a read holds.
  std::fflush(stdout);
  _exit(static_cast<int>(ulResult & 0xFF));
}
