/* Streams on the old desktop's device names, so that a program that prints by opening
 * "PRN" or "LPT1" reaches a printer here too. */
#ifndef PELORIN_DOS_DOSSTREAM_H
#define PELORIN_DOS_DOSSTREAM_H

#include <stdio.h>

#ifdef __cplusplus
extern "C" {
#endif

/* fopen's contract for a device name or a file path:
 * - "PRN" and "LPT1".."LPT9" (any case, an optional trailing colon): a raw print job to
 *   the default print queue, started here and ended by fclose, which fails when the
 *   job failed; write modes only;
 * - "NUL" (likewise): everything written is discarded;
 * - any other name with mode "w" (or "wb"): the file, as fopen would give it, except
 *   that a regular file is replaced only by a successful fclose after writes that all
 *   succeeded: until then, and for good when a write or the close fails or the
 *   process ends, the old file (or no file) stays. An existing FIFO or device is
 *   written directly; opening a FIFO waits a few seconds at most for its reader
 *   (then ENXIO). Writes fail with EPIPE or EFBIG instead of raising SIGPIPE or
 *   SIGXFSZ;
 * - any other name and mode: the file, opened with fopen.
 * Returns null with errno set on failure. */
FILE *DosOpenStream(const char *name, const char *mode);

/* What DosOpenStream makes of a name: a file, the default printer (PRN, LPT1..LPT9)
 * or nothing (NUL). */
#define DOSDEV_FILE 0
#define DOSDEV_PRINTER 1
#define DOSDEV_NUL 2
int DosDeviceOf(const char *name);

/* Closes a stream of DosOpenStream without completing it: a file keeps its old
 * content (a new one does not appear; a file written in place is emptied and
 * removed), a print job is dropped before it becomes a job. Any other stream is just
 * closed. Returns 0. */
int DosAbandonStream(FILE *stream);

#ifdef __cplusplus
}
#endif

#endif
