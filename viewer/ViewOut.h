// The output channel: the one way from the viewer to a print destination, either a
// print queue (one raw job) or a device or file. Both deliver the same bytes: each
// line followed by CR LF, a single form feed per page break, nothing else.
#ifndef PELORIN_VIEWER_VIEWOUT_H
#define PELORIN_VIEWER_VIEWOUT_H

// Opens the channel: a queue when use_queue is non-zero, else the device or file
// `name`; title is the job's document name. 1 when open, 0 when not (nothing to close).
int out_open(int use_queue, const char *name, const char *title);

// Writes one print line and its line end.
void out_string(const char *str);

// Writes a page break.
void out_page();

// Ends the job and releases the destination.
void out_close();

#endif
