// The argument block with which the launcher starts the viewer.
#ifndef PELORIN_CLIENT_VIEW_PARAM_H
#define PELORIN_CLIENT_VIEW_PARAM_H

#include <vector>

// "prog", NUL, the argument text, NUL, NUL, in a zero-filled buffer of
// strlen(prog) + 16 + strlen(device) + strlen(title) bytes. The argument text is the
// destination argument (a bare device name gets a '-' in front; one that starts with
// '+', '@', '-' or '/' stays as it is), then " -- " and the title: after a lone "--"
// the viewer reads every word as a title word, whatever its first character. A null
// or empty device or title is left out. Nothing is quoted: blanks split words for the
// viewer.
std::vector<char> view_make_param(const char *prog, const char *device, const char *title);

#endif
