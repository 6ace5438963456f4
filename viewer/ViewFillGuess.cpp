// ViewFill's code page guess: whether a report's text is UTF-8 or code page 437.
#include "ViewFill.h"

namespace {

// The length of the UTF-8 sequence that lead byte b begins, 0 for a byte that begins
// none.
size_t sequence_length(unsigned char b) {
  if (b < 0x80) return 1;
  if (b >= 0xC2 && b <= 0xDF) return 2;
  if (b >= 0xE0 && b <= 0xEF) return 3;
  if (b >= 0xF0 && b <= 0xF4) return 4;
  return 0;
}

// Whether the complete sequence s (of its lead byte's length) is well-formed: no
// overlong form, no surrogate, nothing beyond U+10FFFF.
bool well_formed(std::string_view s) {
  auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  for (size_t i = 1; i < s.size(); ++i)
    if ((b(i) & 0xC0) != 0x80) return false;
  if (s.size() == 3) {
    if (b(0) == 0xE0 && b(1) < 0xA0) return false;
    if (b(0) == 0xED && b(1) >= 0xA0) return false;
  }
  if (s.size() == 4) {
    if (b(0) == 0xF0 && b(1) < 0x90) return false;
    if (b(0) == 0xF4 && b(1) >= 0x90) return false;
  }
  return true;
}

}  // namespace

ULONG guess_code_page(CodePageGuess &guess, std::string_view line) {
  if (!guess_final(guess)) {
    const bool cut = line.size() >= GUESS_BYTES - guess.seen;
    line = line.substr(0, GUESS_BYTES - guess.seen);
    guess.seen += line.size() + 1;  // and its line end
    for (size_t i = 0; i < line.size() && !guess.broken;) {
      const size_t n = sequence_length(static_cast<unsigned char>(line[i]));
      if (n > 0 && i + n > line.size() && cut) break;  // the last sequence looked at is cut short, not bad
      if (n == 0 || i + n > line.size() || (n > 1 && !well_formed(line.substr(i, n)))) {
        guess.broken = true;
      } else {
        guess.multibyte |= n > 1;
        i += n;
      }
    }
  }
  return !guess.broken && guess.multibyte ? 1208 : 437;
}
