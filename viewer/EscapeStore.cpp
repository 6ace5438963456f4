// Module EscapeStore: the entries lie one after another in large chunks, each behind
// a one-byte header, so that millions of short sequences cost a few bytes each and
// no allocation apiece. The chunks form a queue: the reader side appends to the
// newest, the print side reads from the oldest and hands a chunk it has emptied back
// for reuse, so a print that takes each entry out and stores it again (see absorb)
// runs in the memory the store already has.
//
// Header of an entry: 0x00-0x7F, that many bytes follow; 0x80-0xFD, the entry is ESC
// and then (header - 0x80) bytes, since nearly every entry is an escape sequence and
// the ESC need not be kept; 0xFE, the entry repeats the one before it (a report sets
// the same font or mode line after line); 0xFF, a 4-byte length follows, then the
// bytes. Entries go out in the order they came in, so the one before is known on
// both sides.
#include "EscapeStore.h"

#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <new>

namespace {

constexpr size_t kChunkBytes = 256 * 1024;
constexpr unsigned char kEscHeader = 0x80;
constexpr unsigned char kRepeatHeader = 0xFE;
constexpr unsigned char kLongHeader = 0xFF;
constexpr size_t kShortMax = 0x7F;                     // bytes after a plain header
constexpr size_t kEscMax = kRepeatHeader - kEscHeader - 1;  // bytes after ESC in an ESC header
constexpr char ESC_BYTE = '\x1B';

struct Chunk {
  std::unique_ptr<char[]> bytes;
  size_t size = 0;
  size_t used = 0;
};

std::deque<Chunk> chunks;  // oldest first; the newest one fills
size_t head = 0;           // where the oldest entry starts in chunks.front()
Chunk spare;               // an emptied chunk, kept for the next one needed
bool stored_any = false;   // stored_last holds the entry stored last
std::string stored_last;
std::string taken_last;    // the entry taken out last

// Room for `need` more bytes at the newest end; false when out of memory.
bool make_room(size_t need) {
  if (!chunks.empty() && chunks.back().size - chunks.back().used >= need) return true;
  Chunk fresh;
  if (spare.size >= need) {
    fresh = std::move(spare);
    spare = Chunk{};
  } else {
    fresh.size = need > kChunkBytes ? need : kChunkBytes;
    fresh.bytes.reset(new (std::nothrow) char[fresh.size]);
    if (!fresh.bytes) return false;
  }
  fresh.used = 0;
  try {
    chunks.push_back(std::move(fresh));
  } catch (const std::bad_alloc &) {
    return false;
  }
  return true;
}

// After an entry was taken out: an emptied oldest chunk goes, or, as the last one,
// starts over.
void drop_read_chunk() {
  Chunk &front = chunks.front();
  if (head < front.used) return;
  head = 0;
  if (chunks.size() == 1) {
    front.used = 0;
    return;
  }
  if (front.size == kChunkBytes && !spare.bytes) spare = std::move(front);
  chunks.pop_front();
}

}  // namespace

void init_queue() {
  chunks.clear();
  spare = Chunk{};
  head = 0;
  stored_any = false;
  stored_last.clear();
  taken_last.clear();
}

int enqueue(std::string_view buf) {
  const bool repeat = stored_any && buf == stored_last;
  const bool esc = !repeat && !buf.empty() && buf[0] == ESC_BYTE && buf.size() - 1 <= kEscMax;
  const bool small = !repeat && !esc && buf.size() <= kShortMax;
  const size_t body = repeat ? 0 : esc ? buf.size() - 1 : buf.size();
  const size_t header = repeat || esc || small ? 1 : 1 + sizeof(uint32_t);
  if (buf.size() > UINT32_MAX || !make_room(header + body)) return 0;
  if (!repeat) {
    try {
      stored_last.assign(buf);
    } catch (const std::bad_alloc &) {
      stored_any = false;  // the next entry is stored whole
      return 0;
    }
    stored_any = true;
  }
  Chunk &c = chunks.back();
  char *p = c.bytes.get() + c.used;
  if (repeat) {
    *p = static_cast<char>(kRepeatHeader);
  } else if (esc) {
    *p++ = static_cast<char>(kEscHeader + body);
  } else if (small) {
    *p++ = static_cast<char>(body);
  } else {
    *p++ = static_cast<char>(kLongHeader);
    const uint32_t n = static_cast<uint32_t>(body);
    std::memcpy(p, &n, sizeof n);
    p += sizeof n;
  }
  std::memcpy(p, buf.data() + (esc ? 1 : 0), body);
  c.used += header + body;
  return 1;
}

std::string &dequeue(std::string &buf) {
  buf.clear();
  if (chunks.empty() || head == chunks.front().used) return buf;
  const char *p = chunks.front().bytes.get() + head;
  const unsigned char h = static_cast<unsigned char>(*p++);
  size_t body;
  if (h == kRepeatHeader) {
    buf = taken_last;
    head = static_cast<size_t>(p - chunks.front().bytes.get());
    drop_read_chunk();
    return buf;
  }
  if (h == kLongHeader) {
    uint32_t n;
    std::memcpy(&n, p, sizeof n);
    p += sizeof n;
    body = n;
  } else if (h >= kEscHeader) {
    buf.push_back(ESC_BYTE);
    body = h - kEscHeader;
  } else {
    body = h;
  }
  buf.append(p, body);
  taken_last = buf;
  head = static_cast<size_t>(p + body - chunks.front().bytes.get());
  drop_read_chunk();
  return buf;
}
