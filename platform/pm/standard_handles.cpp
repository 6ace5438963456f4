// Descriptors 0, 1 and 2 are open (on /dev/null where they were closed) before the
// platform opens any descriptor of its own. A program started with one of them closed
// would otherwise get its first pipe, socket or file there: standard input would read
// the platform's signal pipe, and messages meant for standard error would be written
// into whatever file took descriptor 2. A closed standard input reads as empty.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace {

// Runs when the library is loaded, before the program's main and its first
// WinInitialize.
__attribute__((constructor)) void open_standard_handles() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free descriptor is fd itself, since those below it are open.
    int null = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (null > 2) close(null);
  }
}

}  // namespace
