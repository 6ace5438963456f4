// Module ViewCopy: the selected lines of the report onto the clipboard, as the screen
// shows them: in Unicode (UTF-8), without markers, a page break as a form feed on a
// line of its own, and a long line that the list holds in pieces whole again.
#ifndef PELORIN_VIEWER_VIEWCOPY_H
#define PELORIN_VIEWER_VIEWCOPY_H

#include <string>

#include "gpf/gpf.h"

// The selected items of list as that text, each line ended by a line feed.
std::string copy_text(HWND list);
// Ctrl+C: the report list's selected lines to the clipboard; in the find bar's field,
// its own selected text. Main thread.
void copy_selection(void);

#endif
