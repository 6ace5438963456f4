// Code pages 437 (the reports' own), 819 (ISO 8859-1) and 1208 (UTF-8, the desktop's
// window texts), and the conversion between them.
#include <cstring>

#include "pm/internal/codepage.h"
#include "pm/internal/core.h"

namespace pm {
namespace {

// Characters for code page 437 bytes below 0x20, indexed by the byte; cp437_char reads it, and
// encode_single never searches it.
constexpr char16_t kLow[32] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};

// Characters for bytes 0x80 to 0xFF, indexed by the byte less 0x80; encode_single searches it in
// the other direction.
constexpr char16_t kHigh[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// The length of the well-formed UTF-8 sequence at the start of bytes, 0 if there is
// none (overlong forms, surrogates and values beyond U+10FFFF are not well-formed).
size_t utf8_sequence(std::string_view bytes, char32_t *c) {
  const auto *p = reinterpret_cast<const uint8_t *>(bytes.data());
  size_t n = bytes.size();
  // Reads p[0] before checking the size, so callers must pass at least one byte; decode_char and
  // valid_utf8 only call it on non-empty input.
  if (p[0] < 0x80) {
    *c = p[0];
    return 1;
  }
  size_t len;
  char32_t v, min;
  // The lead byte sets the length, its payload bits and the least value that length may carry; a
  // continuation byte or a byte from 0xF8 up as lead gives 0.
  if ((p[0] & 0xE0) == 0xC0) len = 2, v = p[0] & 0x1F, min = 0x80;
  else if ((p[0] & 0xF0) == 0xE0) len = 3, v = p[0] & 0x0F, min = 0x800;
  else if ((p[0] & 0xF8) == 0xF0) len = 4, v = p[0] & 0x07, min = 0x10000;
  else return 0;
  // A sequence cut off by the end of the input is not well-formed.
  if (n < len) return 0;
  for (size_t i = 1; i < len; ++i) {
    if ((p[i] & 0xC0) != 0x80) return 0;
    v = (v << 6) | (p[i] & 0x3F);
  }
  // Example: E2 82 AC builds 0x2, then 0x82, then 0x20AC, which is at least 0x800, so 3 is
  // returned. C0 80 builds 0, below 0x80, and is rejected as overlong.
  if (v < min || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return 0;
  *c = v;
  return len;
}

// The byte that stands for c in a single-byte code page, or 0 when it has none.
uint8_t encode_single(ULONG cp, char32_t c) {
  // Code page 819 maps bytes to the first 256 code points one to one.
  if (cp == 819) return c < 0x100 ? static_cast<uint8_t>(c) : 0;
  // Below 0x80 both single-byte pages give the byte itself, so a character that cp437_char found
  // in kLow has no byte here and yields 0.
  if (c < 0x80) return static_cast<uint8_t>(c);
  for (int b = 0; b < 128; ++b)
    if (kHigh[b] == c) return static_cast<uint8_t>(0x80 + b);
  return 0;
}

}  // namespace

bool code_page_known(ULONG cp) { return cp == 437 || cp == 819 || cp == 1208; }

// Bytes 0x20 to 0x7E are ASCII; the rest go through the two tables, and 0x7F has its own
// character.
char16_t cp437_char(uint8_t b) {
  if (b >= 0x80) return kHigh[b - 0x80];
  if (b < 0x20) return kLow[b];
  if (b == 0x7F) return 0x2302;
  return b;
}

size_t decode_char(ULONG cp, std::string_view bytes, char32_t *c) {
  auto b = static_cast<uint8_t>(bytes[0]);
  // In UTF-8, a byte that starts no well-formed sequence is read as code page 437, so one byte is
  // consumed and conversion goes on.
  if (cp == 1208)
    if (size_t n = utf8_sequence(bytes, c)) return n;
  *c = cp == 819 || b < 0x80 ? b : cp437_char(b);
  return 1;
}

// Expects c at most 0x10FFFF, which holds for every value decode_char yields.
void append_utf8(std::string &out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

bool valid_utf8(std::string_view bytes) {
  char32_t c;
  while (!bytes.empty()) {
    size_t n = utf8_sequence(bytes, &c);
    if (n == 0) return false;
    bytes.remove_prefix(n);
  }
  return true;
}

}  // namespace pm

extern "C" {

ULONG WinQueryCp(HMQ hmq) {
  (void)hmq;
  // Every queue reports UTF-8, whatever hmq is.
  return 1208;
}

BOOL WinCpTranslateString(HAB hab, ULONG cpSrc, PCSZ pszSrc, ULONG cpDst, ULONG cchDestMax, PSZ pchDest) {
  (void)hab;
  // A zero-size destination is refused, since there must be room for the terminating null.
  if (!pszSrc || !pchDest || cchDestMax == 0 || !pm::code_page_known(cpSrc) || !pm::code_page_known(cpDst)) {
    pm::set_last_error(PMERR_INVALID_PARAMETER);
    return FALSE;
  }
  std::string out;
  std::string_view src(pszSrc);
  while (!src.empty()) {
    char32_t c;
    // decode_char always consumes at least one byte, so the loop ends.
    src.remove_prefix(pm::decode_char(cpSrc, src, &c));
    if (cpDst == 1208) {
      pm::append_utf8(out, c);
    } else {
      uint8_t b = pm::encode_single(cpDst, c);
      // Characters the target page lacks become '?'.
      out.push_back(static_cast<char>(b ? b : '?'));
    }
  }
  // Cut only at a character's start, so the result stays well-formed.
  size_t n = out.size();
  // Example: "é" to UTF-8 is C3 A9; with cchDestMax 2, n drops to 1, out[1] is a continuation
  // byte, so n becomes 0 and the result is empty. A truncated result still returns TRUE.
  if (n > cchDestMax - 1) {
    n = cchDestMax - 1;
    if (cpDst == 1208)
      while (n > 0 && (static_cast<uint8_t>(out[n]) & 0xC0) == 0x80) --n;
  }
  std::memcpy(pchDest, out.data(), n);
  pchDest[n] = '\0';
  return TRUE;
}

}  // extern "C"
