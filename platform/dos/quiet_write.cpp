// Writes that block SIGPIPE and SIGXFSZ in the writing thread and take back a signal
// that they raised themselves before the mask is restored; one that was already
// pending belongs to the caller and stays.
#include "dos/internal/quiet_write.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace dos {
namespace {

bool pending(int sig) {
  sigset_t set;
  sigpending(&set);
  return sigismember(&set, sig) == 1;
}

void take_back(int sig) {
  sigset_t one;
  sigemptyset(&one);
  sigaddset(&one, sig);
  timespec now{};
  while (sigtimedwait(&one, nullptr, &now) < 0 && errno == EINTR) {
  }
}

}  // namespace

int quiet_write_all(int fd, const char *buf, size_t size) {
  sigset_t quiet, old;
  sigemptyset(&quiet);
  sigaddset(&quiet, SIGPIPE);
  sigaddset(&quiet, SIGXFSZ);
  pthread_sigmask(SIG_BLOCK, &quiet, &old);
  const bool pipe_was_pending = pending(SIGPIPE), size_was_pending = pending(SIGXFSZ);
  int err = 0;
  for (size_t done = 0; done < size;) {
    ssize_t n = write(fd, buf + done, size - done);
    if (n >= 0) {
      done += static_cast<size_t>(n);
    } else if (errno != EINTR) {
      err = errno;
      break;
    }
  }
  if (err == EPIPE && !pipe_was_pending && pending(SIGPIPE)) take_back(SIGPIPE);
  if (err == EFBIG && !size_was_pending && pending(SIGXFSZ)) take_back(SIGXFSZ);
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  return err;
}

}  // namespace dos
