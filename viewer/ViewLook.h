// Module ViewLook: how the report looks on screen, never how it prints: the list's
// font size (zoom), whether printer escape sequences show, and the code page its text
// is shown in (guessed from the report, or chosen in the menu or by
// PELORIN_ENCODING). The font size and the escape sequences are kept in the profile.
#ifndef PELORIN_VIEWER_VIEWLOOK_H
#define PELORIN_VIEWER_VIEWLOOK_H

#include <string_view>

#include "gpf/gpf.h"

inline constexpr int FONT_SIZE_DEFAULT = 8;

// The code page that PELORIN_ENCODING's value names ("cp437", "utf-8", "latin-1",
// any case; also "437", "utf8", "latin1", "iso-8859-1"), 0 for "auto", -1 for
// anything else.
long look_code_page_named(std::string_view name);
// The next font size up (step 1) or down (step -1) from points, within the sizes the
// zoom offers.
int look_zoomed(int points, int step);

// Applies the saved look and PELORIN_ENCODING to the report list. Main thread, at
// the main window's initialisation.
void look_open(PGPFPARMS pGpfParms);
// Keeps the font size and the escape sequences setting in the profile.
void look_save(PGPFPARMS pGpfParms);
// Zoom: step 1 in, -1 out, 0 back to the normal size.
void look_zoom(int step);
void look_toggle_escapes(void);
// A code page chosen in the menu (0: automatic), or guessed by the reader (only taken
// while the choice is automatic).
void look_choose_code_page(ULONG codepage);
void look_guessed_code_page(ULONG codepage);

#endif
