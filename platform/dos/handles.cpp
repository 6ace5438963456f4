// File handles and unnamed pipes: DosDupHandle, DosClose, DosRead, DosQueryHType,
// DosCreatePipe and DosSetPipeSize on file descriptors of the same numbers.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "dos/doscalls.h"
#include "dos/internal/doserror.h"

namespace {

bool valid_fd(HFILE h) { return h <= static_cast<HFILE>(INT_MAX); }

}  // namespace

APIRET DosDupHandle(HFILE hFile, PHFILE phfNew) {
  if (!phfNew || !valid_fd(hFile)) return ERROR_INVALID_HANDLE;
  int fd = static_cast<int>(hFile);
  if (*phfNew == HFILE_NEW) {
    // A saved copy stays with this process: a program started meanwhile must not
    // hold it open.
    int copy = fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (copy < 0) return dos::error_from_errno(errno);
    *phfNew = static_cast<HFILE>(copy);
    return NO_ERROR;
  }
  if (!valid_fd(*phfNew)) return ERROR_INVALID_HANDLE;
  int target = static_cast<int>(*phfNew);
  if (fd == target) {
    // dup2 onto itself changes nothing, yet the caller asks for an inheritable
    // handle (a pipe end that happened to get the number of a closed standard handle).
    int flags = fcntl(fd, F_GETFD);
    if (flags < 0 || fcntl(fd, F_SETFD, flags & ~FD_CLOEXEC) < 0) return dos::error_from_errno(errno);
    return NO_ERROR;
  }
  int r;
  do r = dup2(fd, target);
  while (r < 0 && errno == EINTR);
  return r < 0 ? dos::error_from_errno(errno) : NO_ERROR;
}

APIRET DosClose(HFILE hFile) {
  if (!valid_fd(hFile)) return ERROR_INVALID_HANDLE;
  // Linux releases the descriptor even when close is interrupted: never retry.
  if (close(static_cast<int>(hFile)) < 0 && errno != EINTR) return dos::error_from_errno(errno);
  return NO_ERROR;
}

APIRET DosRead(HFILE hFile, PVOID pBuffer, ULONG cbRead, PULONG pcbActual) {
  if (!pcbActual || (!pBuffer && cbRead > 0)) return ERROR_INVALID_PARAMETER;
  if (!valid_fd(hFile)) return ERROR_INVALID_HANDLE;
  ssize_t got;
  do got = read(static_cast<int>(hFile), pBuffer, cbRead);
  while (got < 0 && errno == EINTR);
  *pcbActual = got < 0 ? 0 : static_cast<ULONG>(got);
  return got < 0 ? dos::error_from_errno(errno) : NO_ERROR;
}

APIRET DosQueryHType(HFILE hFile, PULONG pType, PULONG pAttr) {
  if (!pType || !pAttr) return ERROR_INVALID_PARAMETER;
  struct stat st;
  if (!valid_fd(hFile) || fstat(static_cast<int>(hFile), &st) < 0) return ERROR_INVALID_HANDLE;
  *pType = S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode) ? HANDTYPE_PIPE
           : S_ISCHR(st.st_mode)                        ? HANDTYPE_DEVICE
                                                        : HANDTYPE_FILE;
  *pAttr = 0;
  return NO_ERROR;
}

APIRET DosCreatePipe(PHFILE phfRead, PHFILE phfWrite, ULONG cb) {
  if (!phfRead || !phfWrite) return ERROR_INVALID_PARAMETER;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) < 0) return dos::error_from_errno(errno);
  // The size is what the caller asked for; the kernel rounds it up to whole pages and
  // may refuse it above the user's limit, in which case the default size stays.
  if (cb > 0 && cb <= static_cast<ULONG>(INT_MAX)) fcntl(fds[1], F_SETPIPE_SZ, static_cast<int>(cb));
  *phfRead = static_cast<HFILE>(fds[0]);
  *phfWrite = static_cast<HFILE>(fds[1]);
  return NO_ERROR;
}

APIRET DosSetPipeSize(HPIPE hPipe, ULONG cb) {
  if (!valid_fd(hPipe) || cb > static_cast<ULONG>(INT_MAX)) return ERROR_INVALID_PARAMETER;
  int fd = static_cast<int>(hPipe);
  int now = fcntl(fd, F_GETPIPE_SZ);
  if (now < 0) return dos::error_from_errno(errno);
  if (static_cast<ULONG>(now) >= cb || fcntl(fd, F_SETPIPE_SZ, static_cast<int>(cb)) >= 0) return NO_ERROR;
  return dos::error_from_errno(errno);
}
