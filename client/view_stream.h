// The report stream that the launcher hands back: the pipe's write end as a FILE.
#ifndef PELORIN_CLIENT_VIEW_STREAM_H
#define PELORIN_CLIENT_VIEW_STREAM_H

#include <cstdio>

#include "dos/doscalls.h"

// A write-only stream that owns writepipe: fclose closes it. A write to a pipe
// that no one reads any more fails with EPIPE; the SIGPIPE it raises is kept from
// the caller. fclose fails (EOF, errno of the first failed write) when any write
// failed, even when nothing was left to flush. Null (writepipe left open) when no
// stream can be made.
FILE *view_stream_open(HPIPE writepipe);

#endif
