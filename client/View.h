/* Pelorin's client library: a program that produces a text report shows it in the
 * Pelorin print-preview viewer. Installed as <pelorin/View.h>; C and C++. */
#ifndef PELORIN_VIEW_H
#define PELORIN_VIEW_H

#include <stdio.h>

#if defined(__GNUC__)
#define PELORIN_VIEW_API __attribute__((visibility("default")))
#else
#define PELORIN_VIEW_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Starts a viewer for one report and returns a stream on which the caller writes the
 * report: text lines ended by '\n', a form feed '\f' for each page break, and printer
 * escape sequences where the printer needs them. fclose ends the report; only then
 * does the viewer allow printing.
 *
 * device: where the viewer prints. "+NAME" or "@NAME" is the print queue NAME,
 * "-NAME" or "/NAME" the device or file NAME, any other text is itself a device or
 * file name ("PRN" and "LPT1".."LPT9" print to the default queue). Null or empty:
 * the viewer's default, "PRN".
 * title: the words of the viewer's window title; every word stays a title word,
 * whatever its first character. Null or empty: no title.
 * A blank inside device or title separates words: "My Printer" names the device "My"
 * and puts "Printer" into the title.
 *
 * Returns null when no stream could be made (no pipe, no file descriptors left).
 * When the viewer cannot be started or has ended, writes to the stream fail with
 * errno EPIPE, and so does fclose: a zero from fclose means the viewer got every
 * byte written. The caller gets no SIGPIPE, and its signal dispositions, its standard
 * input and its child processes are left as they were. The stream has no file
 * descriptor of its own (fileno gives -1). Call from one thread at a time, while no
 * other thread of the caller reads standard input: the viewer's standard input is set
 * up through the caller's handle 0 for the duration of the call. */
PELORIN_VIEW_API FILE *lprint_view_open(const char *device, const char *title);

#ifdef __cplusplus
}
#endif

#endif
