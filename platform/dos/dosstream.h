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
 * - any other name: the file, opened with fopen.
 * Returns null with errno set on failure. */
FILE *DosOpenStream(const char *name, const char *mode);

/* What DosOpenStream makes of a name: a file, the default printer (PRN, LPT1..LPT9)
 * or nothing (NUL). */
#define DOSDEV_FILE 0
#define DOSDEV_PRINTER 1
#define DOSDEV_NUL 2
int DosDeviceOf(const char *name);

#ifdef __cplusplus
}
#endif

#endif
