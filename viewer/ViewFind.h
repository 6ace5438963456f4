// Module ViewFind: finding text in the report. The find bar (a dialog that stands in
// the main window's frame, above the status line) takes the text; each change of it
// searches again from the current line, Enter and Ctrl+G find the next match,
// Shift+Enter and Ctrl+Shift+G the previous one, round the report; a match is
// selected and scrolled into view. Letters match either case unless "Match case" is
// checked; printer sequences hidden in a line do not split its words.
//
// A search runs on a thread of its own, a slice of the list at a time, so the window
// keeps answering while it runs; one that takes longer than a moment says how far it
// has come. Escape stops it, and then closes the bar.
#ifndef PELORIN_VIEWER_VIEWFIND_H
#define PELORIN_VIEWER_VIEWFIND_H

#include "gpf/gpf.h"

// Makes the find bar, hidden. Main thread, at the main window's initialisation.
void find_open(PGPFPARMS pGpfParms);
// Ctrl+F: shows the bar with its text selected, for typing.
void find_show(void);
// Ctrl+G (forwards) and Ctrl+Shift+G (backward): the next match from the current
// line; with the bar hidden it is shown first.
void find_step(bool backward);
// Escape: stops a running search; false when none ran.
bool find_cancel(void);
// True while a search runs (for tests and benchmarks).
bool find_running(void);

// The search thread: looks through the list for the request it is given and posts
// what it found to the find bar.
void view_find_sub(void *request);

#endif
