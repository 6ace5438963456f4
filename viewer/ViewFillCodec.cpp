// The line codec of ViewFill: cuts printer escape sequences out of report lines into
// the escape store, leaving one marker byte each, and puts them back for print.
//
// Grammar of a sequence: the ESC byte and the bytes after it that are above 0x20,
// up to and including a final byte ('A'..'Z', '@', '='). A byte from 0x00 to 0x20
// ends the sequence without belonging to it and is dropped from the line.
//
// An entry of the store holds the exact bytes that its marker stands for: ESC and
// the sequence, or the single byte 0xFF when the report text itself has one. So
// markers and entries pair one to one, and absorb restores either kind verbatim.
#include <algorithm>
#include <cstring>

#include "EscapeStore.h"
#include "ViewFill.h"

namespace {

constexpr char ESC_BYTE = '\x1B';
constexpr char MARKER = '\xFF';

bool is_final_byte(unsigned char c) { return (c >= 'A' && c <= 'Z') || c == '@' || c == '='; }

// Index of the first `c` in `s` at or after `from`, else s.size().
size_t find_byte(std::string_view s, char c, size_t from) {
  if (from >= s.size()) return s.size();
  const void *hit = memchr(s.data() + from, c, s.size() - from);
  return hit == nullptr ? s.size() : static_cast<const char *>(hit) - s.data();
}

}  // namespace

std::string &squeeze(std::string &dst, std::string_view src, std::vector<std::string_view> *entries) {
  dst.clear();
  const size_t n = src.size();
  size_t pos = 0;
  size_t next_esc = find_byte(src, ESC_BYTE, 0);
  size_t next_ff = find_byte(src, MARKER, 0);
  for (;;) {
    const size_t at = std::min(next_esc, next_ff);
    dst.append(src.data() + pos, at - pos);
    if (at == n) break;
    size_t end = at + 1;  // behind what the marker stands for
    size_t resume = end;  // where the line goes on
    if (src[at] == ESC_BYTE) {
      bool final = false;
      while (end < n && static_cast<unsigned char>(src[end]) > 0x20 && !final) {
        final = is_final_byte(static_cast<unsigned char>(src[end]));
        ++end;
      }
      resume = (final || end == n) ? end : end + 1;  // skips the dropped terminator
    }
    // Without its entry a marker would take a later marker's entry at print time;
    // losing the one sequence keeps every other in place.
    if (enqueue(src.substr(at, end - at))) {
      dst.push_back(MARKER);
      if (entries != nullptr) entries->push_back(src.substr(at, end - at));
    }
    pos = resume;
    if (next_esc < pos) next_esc = find_byte(src, ESC_BYTE, pos);
    if (next_ff < pos) next_ff = find_byte(src, MARKER, pos);
  }
  return dst;
}

std::string &absorb(std::string &dst, std::string_view src) {
  dst.clear();
  return absorb_onto(dst, src);
}

std::string &absorb_onto(std::string &dst, std::string_view src) {
  thread_local std::string entry;  // reused: no allocation per marker once grown
  size_t pos = 0;
  for (;;) {
    const size_t at = find_byte(src, MARKER, pos);
    dst.append(src.data() + pos, at - pos);
    if (at == src.size()) break;
    dequeue(entry);
    if (entry.empty()) {
      dst.push_back(ESC_BYTE);  // nothing stored: the store was empty
    } else {
      dst += entry;
      enqueue(entry);
    }
    pos = at + 1;
  }
  return dst;
}

void make_line(std::string &line, int maxlen) {
  line.assign(1, '\xC6');
  line.append(maxlen - 2, '\xCD');
  line.push_back('\xB5');
}
