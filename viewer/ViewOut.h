// The output channel: the one way from the viewer to a print destination, either a
// print queue (one raw job) or a device or file. Both deliver the same bytes: each
// line followed by CR LF, a single form feed per page break, nothing else. The bytes
// gather in one large buffer and go to the destination in large writes.
//
// Every write and close counts: after the first failure the channel takes no more
// bytes, and closing it drops what was sent, so a destination gets the whole job or
// nothing of it (no queued job; a file keeps its old content, or does not appear).
#ifndef PELORIN_VIEWER_VIEWOUT_H
#define PELORIN_VIEWER_VIEWOUT_H

#include <cstddef>

// Opens the channel: a queue when use_queue is non-zero, else the device or file
// `name`; title is the job's document name. 1 when open, 0 when not (nothing to close).
int out_open(int use_queue, const char *name, const char *title);

// Writes one print line and its line end. 0 once the channel has failed.
int out_string(const char *str);

// Writes a page break. 0 once the channel has failed.
int out_page();

// Writes bytes as they are, with no line end. 0 once the channel has failed.
int out_bytes(const char *data, size_t size);

// Ends the job and releases the destination. 1 when the destination has the whole
// job; 0 when anything failed, and then nothing of the job stays there.
int out_close();

// Releases the destination without ending the job: nothing of it stays there.
void out_abort();

// What went wrong, naming the destination, after out_open, out_string, out_page or
// out_close failed: "queue 'q' does not exist on the default scheduler", "cannot
// write to '/tmp/report.prn': disk full". Empty while nothing has failed.
const char *out_error();

#endif
