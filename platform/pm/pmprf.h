/* The profile service: small settings files of named applications holding named keys
 * with text values. Stored as INI text ("[application]" lines, then "key=value"
 * lines); a profile is read whole when opened and written whole, through a temporary
 * file renamed into place, when closed. Failures return 0 or FALSE and set the
 * calling thread's last error (WinGetLastError). */
#ifndef PELORIN_PM_PMPRF_H
#define PELORIN_PM_PMPRF_H

#include "pm/pmdef.h"

PM_BEGIN_DECLS

/* Opens a profile file; a file that does not exist yet is an empty profile, created
 * when closed. Returns 0 when the file (or its directory) cannot be read or written,
 * or the file is larger than 1 MiB (it is left as it is). */
HINI PrfOpenProfile(HAB hab, PCSZ pszFileName);
/* Writes the profile back if it changed or is new, and releases the handle (which is
 * released even when the write fails; the old file then stays as it was). */
BOOL PrfCloseProfile(HINI hini);
/* The key's value read as a leading decimal number (blanks and a sign allowed, the
 * LONG range saturated); text with no number reads as 0; an absent key gives
 * sDefault. */
LONG PrfQueryProfileInt(HINI hini, PCSZ pszApp, PCSZ pszKey, LONG sDefault);
/* Sets the key's text; a null pszData deletes the key (and an application left
 * empty). Names and values cannot hold line breaks; names cannot be empty, and a key
 * can neither hold '=' nor start with '['. */
BOOL PrfWriteProfileString(HINI hini, PCSZ pszApp, PCSZ pszKey, PCSZ pszData);

PM_END_DECLS

#endif
