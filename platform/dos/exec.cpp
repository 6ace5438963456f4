// DosExecPgm on posix_spawn. An asynchronous start's result is never collected on
// the old system, so the program is started from a short-lived intermediate process
// (a double fork): it belongs to no one who could leave it a zombie, and the caller's
// own children are never waited for.
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "dos/doscalls.h"
#include "dos/internal/argblock.h"
#include "dos/internal/doserror.h"
#include "dos/internal/program_path.h"

extern char **environ;

namespace {

// What the intermediate process reports back through a shared page.
struct StartOutcome {
  pid_t pid;
  int err;
};

void note_failed_program(PCHAR pObjname, LONG cbObjname, PCSZ name) {
  if (!pObjname || cbObjname <= 0) return;
  size_t n = std::min(std::strlen(name), static_cast<size_t>(cbObjname) - 1);
  std::memcpy(pObjname, name, n);
  pObjname[n] = '\0';
}

// Runs in the parent: the fork and the wait for the intermediate, which only calls
// posix_spawn (no allocation, everything is prepared before the fork) and _exit.
int spawn_detached(const std::string &path, char *const argv[], pid_t *pid) {
  posix_spawnattr_t attr;
  if (int err = posix_spawnattr_init(&attr)) return err;
  // The caller may start the program from a thread that blocks signals for its own
  // reasons; the program must not inherit that (it could not be stopped by SIGTERM).
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK);

  void *page = mmap(nullptr, sizeof(StartOutcome), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (page == MAP_FAILED) {
    int err = errno;
    posix_spawnattr_destroy(&attr);
    return err;
  }
  auto *outcome = static_cast<StartOutcome *>(page);
  outcome->pid = 0;
  outcome->err = ECHILD;  // kept if the intermediate dies before it reports

  int err = 0;
  pid_t mid = fork();
  if (mid == 0) {
    pid_t started = 0;
    outcome->err = posix_spawn(&started, path.c_str(), nullptr, &attr, argv, environ);
    outcome->pid = started;
    _exit(0);
  }
  if (mid < 0) {
    err = errno;
  } else {
    // Only this one child is waited for. When the caller ignores SIGCHLD the system
    // reaps it and waitpid ends with ECHILD once it is gone: the outcome is then final too.
    while (waitpid(mid, nullptr, 0) < 0 && errno == EINTR) {
    }
    err = outcome->err;
    *pid = outcome->pid;
  }
  munmap(page, sizeof(StartOutcome));
  posix_spawnattr_destroy(&attr);
  return err;
}

// Finds the program, splits its argument block and starts it detached.
APIRET start_program(PCHAR pObjname, LONG cbObjname, PCSZ pszArgs, PRESULTCODES pRes, PCSZ pszName) {
  std::string path = dos::find_program(pszName);
  if (path.empty()) {
    note_failed_program(pObjname, cbObjname, pszName);
    return ERROR_FILE_NOT_FOUND;
  }
  std::vector<std::string> args = dos::split_arg_block(pszArgs, pszName);
  std::vector<char *> argv;
  for (std::string &arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);

  pid_t pid = 0;
  if (int err = spawn_detached(path, argv.data(), &pid)) {
    note_failed_program(pObjname, cbObjname, pszName);
    return dos::error_from_errno(err);
  }
  if (pRes) {
    pRes->codeTerminate = static_cast<ULONG>(pid);
    pRes->codeResult = 0;
  }
  return NO_ERROR;
}

}  // namespace

APIRET DosExecPgm(PCHAR pObjname, LONG cbObjname, ULONG flExecFlags, PCSZ pszArgs, PCSZ pszEnv,
                  PRESULTCODES pRes, PCSZ pszName) {
  // Only what the programs use: an asynchronous start with the caller's environment.
  if (flExecFlags != EXEC_ASYNC || pszEnv || !pszName) return ERROR_INVALID_PARAMETER;
  try {
    return start_program(pObjname, cbObjname, pszArgs, pRes, pszName);
  } catch (const std::bad_alloc &) {  // no exception may reach a C caller
    return ERROR_NOT_ENOUGH_MEMORY;
  }
}
