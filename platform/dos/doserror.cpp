// errno values as the control program's error codes.
#include "dos/internal/doserror.h"

#include <cerrno>

namespace dos {

APIRET error_from_errno(int err) {
  switch (err) {
    case 0:
      return NO_ERROR;
    case ENOENT:
    // ENOTDIR, a path through something that is not a directory, counts as a missing file.
    case ENOTDIR:
      return ERROR_FILE_NOT_FOUND;
    case EMFILE:
    case ENFILE:
      return ERROR_TOO_MANY_OPEN_FILES;
    case EACCES:
    case EPERM:
      return ERROR_ACCESS_DENIED;
    case EBADF:
      return ERROR_INVALID_HANDLE;
    case ENOMEM:
    // EAGAIN, which fork reports at the process limit, is counted as a lack of memory.
    case EAGAIN:
      return ERROR_NOT_ENOUGH_MEMORY;
    case EINVAL:
      return ERROR_INVALID_PARAMETER;
    case EPIPE:
      return ERROR_BROKEN_PIPE;
    case ENOEXEC:
      return ERROR_BAD_EXE_FORMAT;
    // Every errno not named above, ENOSPC and EFBIG included, becomes ERROR_GEN_FAILURE.
    default:
      return ERROR_GEN_FAILURE;
  }
}

}  // namespace dos
