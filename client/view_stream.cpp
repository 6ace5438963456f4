// The report stream over the pipe's write end. A report program must survive a viewer
// that was closed early: each write blocks SIGPIPE in the writing thread, and a SIGPIPE
// that the write raised is taken back before the mask is restored, so the caller's
// dispositions and handlers never see it. (A socket with MSG_NOSIGNAL would do the
// same for sends, but the viewer's standard input must be a pipe.)
//
// The stream remembers a failed write until it is closed: stdio drops its buffer when
// a flush fails and reports only the last flush and the close from fclose, so a report
// whose final flush happened to find the buffer empty would close "successfully" after
// its bytes were lost.
#include "client/view_stream.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <new>

namespace {

struct PipeStream {
  int fd;
  int first_error = 0;  // errno of the first write that failed; 0 while all succeeded
};

bool sigpipe_pending() {
  sigset_t pending;
  sigpending(&pending);
  return sigismember(&pending, SIGPIPE) == 1;
}

// Writes all of buf: a short write would leave the stream in error.
int write_all(int fd, const char *buf, size_t size) {
  for (size_t done = 0; done < size;) {
    ssize_t n = write(fd, buf + done, size - done);
    if (n >= 0) {
      done += static_cast<size_t>(n);
    } else if (errno != EINTR) {
      return errno;
    }
  }
  return 0;
}

ssize_t pipe_write(void *cookie, const char *buf, size_t size) {
  auto *stream = static_cast<PipeStream *>(cookie);
  sigset_t sigpipe, old;
  sigemptyset(&sigpipe);
  sigaddset(&sigpipe, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &sigpipe, &old);
  // A SIGPIPE that was already pending belongs to the caller and stays.
  bool caller_pending = sigpipe_pending();
  int err = write_all(stream->fd, buf, size);
  if (err == EPIPE && !caller_pending && sigpipe_pending()) {
    timespec now{};
    while (sigtimedwait(&sigpipe, nullptr, &now) < 0 && errno == EINTR) {
    }
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  if (err) {
    if (!stream->first_error) stream->first_error = err;
    errno = err;
    return -1;
  }
  return static_cast<ssize_t>(size);
}

int pipe_close(void *cookie) {
  auto *stream = static_cast<PipeStream *>(cookie);
  // Linux releases the descriptor even when close is interrupted.
  int err = close(stream->fd) < 0 && errno != EINTR ? errno : 0;
  if (stream->first_error) err = stream->first_error;
  delete stream;
  if (err) {
    errno = err;
    return -1;
  }
  return 0;
}

}  // namespace

FILE *view_stream_open(HPIPE writepipe) {
  auto *stream = new (std::nothrow) PipeStream{static_cast<int>(writepipe)};
  if (!stream) return nullptr;
  cookie_io_functions_t io{};
  io.write = pipe_write;
  io.close = pipe_close;
  FILE *file = fopencookie(stream, "w", io);
  if (!file) delete stream;
  return file;
}
