// Settings: the main window's position and size, kept between runs in the profile
// file Pelorin.ini. The main window restores them when it is initialised and saves
// them when it is destroyed.
#ifndef PELORIN_VIEWER_PROFILE_H
#define PELORIN_VIEWER_PROFILE_H

#include "gpf/gpf.h"

// Moves and sizes the main window's frame to the saved geometry, if a complete one
// (all four values greater than 0) is stored.
void prof_make_siz_pos(PGPFPARMS pGpfParms);
// Stores the frame's current position and size.
void prof_save_siz_pos(PGPFPARMS pGpfParms);

// Further settings of the viewer, each an integer under its own key beside the four
// of the window's place: the value stored, or defval when there is none (or no
// profile).
int prof_read_setting(PGPFPARMS pGpfParms, const char *keyval, int defval);
void prof_save_setting(PGPFPARMS pGpfParms, const char *keyval, int intval);

#endif
