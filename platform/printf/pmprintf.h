/* The programs' trace printf: every finished line goes as one datagram to the trace
 * monitor (pmprintf), and is dropped at once when no monitor listens. Tracing never
 * blocks and never fails the caller. */
#ifndef PELORIN_PRINTF_PMPRINTF_H
#define PELORIN_PRINTF_PMPRINTF_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* printf's contract; the text is buffered per thread until a line feed ends a line.
 * Returns the number of bytes formatted. */
int PmPrintf(const char *format, ...) __attribute__((format(printf, 1, 2)));

/* The monitor's socket path: $PMPRINTF_SOCKET, else $XDG_RUNTIME_DIR/pmprintf.sock,
 * else /tmp/pmprintf-UID.sock. Writes at most size bytes with the NUL; returns buf. */
char *PmPrintfSocketPath(char *buf, size_t size);

#ifdef __cplusplus
}
#endif

#endif
