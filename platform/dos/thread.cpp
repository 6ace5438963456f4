// _beginthread on POSIX threads.
#include "dos/thread.h"

#include <errno.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <new>

namespace {

struct Start {
  void (*fn)(void *);
  void *arg;
};

void *run(void *p) {
  const Start start = *static_cast<Start *>(p);
  delete static_cast<Start *>(p);
  start.fn(start.arg);
  return nullptr;
}

// The requested size, unless the system asks for more (its minimum depends on the
// processor's signal frame size). 32 KiB was measured enough for the report reader
// also under AddressSanitizer and ThreadSanitizer, error reports included.
size_t stack_bytes(unsigned requested) {
  const long minimum = sysconf(_SC_THREAD_STACK_MIN);
  return std::max(static_cast<size_t>(requested), static_cast<size_t>(minimum > 0 ? minimum : PTHREAD_STACK_MIN));
}

std::atomic<int> last_thread_number{1};  // 1 is the process's first thread

}  // namespace

extern "C" int _beginthread(void (*start_address)(void *), void *stack_bottom, unsigned stack_size,
                            void *arglist) {
  (void)stack_bottom;
  if (start_address == nullptr) {
    errno = EINVAL;
    return -1;
  }
  Start *start = new (std::nothrow) Start{start_address, arglist};
  if (start == nullptr) {
    errno = ENOMEM;
    return -1;
  }
  pthread_attr_t attr;
  int rc = pthread_attr_init(&attr);
  if (rc == 0) {
    rc = pthread_attr_setstacksize(&attr, stack_bytes(stack_size));
    if (rc == 0) rc = pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    pthread_t thread;
    if (rc == 0) rc = pthread_create(&thread, &attr, run, start);
    pthread_attr_destroy(&attr);
  }
  if (rc != 0) {
    delete start;
    errno = rc;
    return -1;
  }
  return ++last_thread_number;
}
