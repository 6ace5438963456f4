// Module TextLineReader: reads in large chunks into one growing buffer and hands out
// lines as views into it, so the steady state costs two memchr per line and no
// allocation.
#include "TextLineReader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "dos/doscalls.h"

namespace {

constexpr size_t CHUNK = 128 * 1024;  // the least free space offered to each read
constexpr char EOF_BYTE = '\x1A';
constexpr ULONG PIPE_BYTES = 1 << 20;  // Linux's default limit for unprivileged users

int in_fd = -1;
bool eof_byte_ends = false;  // pipe, socket or character device: the first 0x1A ends the input
bool regular_file = false;   // a final 0x1A is dropped
std::vector<char> buf;       // buf[start, end) holds the bytes not yet handed out
size_t start = 0;
size_t end = 0;
size_t scanned = 0;    // buf[start, scanned) is known to hold no line feed
bool at_end = false;   // nothing more will be read
bool file_end = false; // the input ended at the true end of a regular file
size_t part_limit = SIZE_MAX;  // a line longer than this may come in parts
bool in_line = false;  // parts of the current line have been handed out
bool hidden = false;   // the current line had a NUL: the rest of it is not shown

// Reads more bytes behind `end`, first making room: the unread bytes move to the
// front, and the buffer grows when a single line fills it.
void fill() {
  if (start > 0) {
    memmove(buf.data(), buf.data() + start, end - start);
    scanned -= start;
    end -= start;
    start = 0;
  }
  if (buf.size() - end < CHUNK) buf.resize(std::max(buf.size() * 2, end + CHUNK));
  ULONG got = 0;
  const ULONG room = static_cast<ULONG>(std::min<size_t>(buf.size() - end, UINT32_MAX));
  const APIRET rc = DosRead(static_cast<HFILE>(in_fd), buf.data() + end, room, &got);
  if (rc != NO_ERROR || got == 0) {
    at_end = true;
    file_end = rc == NO_ERROR && regular_file;
    return;
  }
  size_t fresh = got;
  if (eof_byte_ends) {
    const void *stop = memchr(buf.data() + end, EOF_BYTE, fresh);
    if (stop != nullptr) {
      fresh = static_cast<const char *>(stop) - (buf.data() + end);
      at_end = true;
    }
  }
  end += fresh;
}

// The text of a line: up to its first NUL.
std::string_view text_of(const char *p, size_t len) {
  const void *nul = len > 0 ? memchr(p, '\0', len) : nullptr;
  return {p, nul == nullptr ? len : static_cast<size_t>(static_cast<const char *>(nul) - p)};
}

}  // namespace

void line_reader_open(int fd, size_t part_bytes) {
  in_fd = fd;
  part_limit = part_bytes;
  in_line = hidden = false;
  ULONG type = 0, attr = 0;
  const bool known = DosQueryHType(static_cast<HFILE>(fd), &type, &attr) == NO_ERROR;
  regular_file = known && type == HANDTYPE_FILE;
  // With the default 64 KiB pipe the writer and the reader take turns every 64 KiB;
  // a larger pipe lets the writer run ahead (a large report is read in half the time).
  // Where the system refuses, the pipe stays as it is.
  if (known && type == HANDTYPE_PIPE) DosSetPipeSize(static_cast<HFILE>(fd), PIPE_BYTES);
  eof_byte_ends = known && (type == HANDTYPE_PIPE || type == HANDTYPE_DEVICE);
  start = end = scanned = 0;
  at_end = file_end = false;
}

// Hands out `len` bytes at `first` as (the rest of) the current line.
std::string_view shown_part(const char *first, size_t len) {
  if (hidden) return {};
  const std::string_view text = text_of(first, len);
  hidden = text.size() < len;
  return text;
}

bool line_reader_next(std::string_view &line, bool *goes_on) {
  if (goes_on) *goes_on = false;
  for (;;) {
    const void *lf = scanned < end ? memchr(buf.data() + scanned, '\n', end - scanned) : nullptr;
    if (lf != nullptr) {
      const char *first = buf.data() + start;
      size_t len = static_cast<const char *>(lf) - first;
      if (len > 0 && first[len - 1] == '\r') --len;
      start += (static_cast<const char *>(lf) - first) + 1;
      scanned = start;
      line = shown_part(first, len);
      in_line = hidden = false;
      return true;
    }
    scanned = end;
    // A long line goes out in parts, all but the last byte in hand: that one may be
    // the CR of the line end or a final 0x1A.
    if (goes_on && !at_end && end - start > part_limit) {
      const size_t len = end - start - 1;
      line = shown_part(buf.data() + start, len);
      start += len;
      scanned = start;
      in_line = *goes_on = true;
      return true;
    }
    if (at_end) break;
    fill();
  }
  size_t len = end - start;
  if (file_end && len > 0 && buf[end - 1] == EOF_BYTE) --len;
  if (len == 0 && !in_line) return false;
  line = shown_part(buf.data() + start, len);
  start = scanned = end;
  in_line = hidden = false;
  return true;
}

bool line_reader_drained() { return start >= end || memchr(buf.data() + start, '\n', end - start) == nullptr; }
