/* The C runtime's thread start, as the programs call it: a detached POSIX thread. */
#ifndef PELORIN_DOS_THREAD_H
#define PELORIN_DOS_THREAD_H

#ifdef __cplusplus
extern "C" {
#endif

/* Starts start_address(arglist) on a new thread with a stack of stack_size bytes, or
 * the system's minimum where that is more. stack_bottom is
 * accepted for the callers' sake and not used: the thread library provides the
 * stack. Nothing waits for the thread; it ends when start_address returns, or with
 * the process. Returns a positive thread number, or -1 with errno set when the
 * thread cannot be started. */
int _beginthread(void (*start_address)(void *), void *stack_bottom, unsigned stack_size, void *arglist);

#ifdef __cplusplus
}
#endif

#endif
