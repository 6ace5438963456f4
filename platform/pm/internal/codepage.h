// Code pages of the window system: how bytes of a given code page stand for Unicode
// characters. The display shows texts through these; WinCpTranslateString converts
// between them.
#ifndef PELORIN_PM_INTERNAL_CODEPAGE_H
#define PELORIN_PM_INTERNAL_CODEPAGE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "pm/pmwin.h"

namespace pm {

bool code_page_known(ULONG cp);

// The character that byte b stands for in code page 437: control bytes as the page's
// graphic characters, 0x7F as the house, 0xFF as a no-break space.
char16_t cp437_char(uint8_t b);

// Decodes the character at the start of bytes (not empty) in code page cp and returns
// the number of bytes it takes (at least 1). Control bytes stand for themselves (the
// display draws them with cp437_char). In code page 1208 (UTF-8) a byte that does not
// begin a well-formed sequence stands alone, as its code page 437 character, so text
// of an older code page still reads sensibly.
size_t decode_char(ULONG cp, std::string_view bytes, char32_t *c);

// Appends c as UTF-8.
void append_utf8(std::string &out, char32_t c);

// True when bytes are all well-formed UTF-8.
bool valid_utf8(std::string_view bytes);

}  // namespace pm

#endif
