// The list box's item storage; see liststorage.h. Item bytes are copied into large
// shared chunks, so a million short lines cost a few allocations, not a million, and
// a long text that repeats is kept once.
#include "pm/internal/liststorage.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace pm {

// Where a long text may have been stored before: by its length and three samples of
// its bytes, so that texts that differ are rarely compared in full.
size_t ListStorage::share_slot(const char *text, size_t len) {
  // Reads eight bytes each at the start, middle and end, so len must be at least eight;
  // store_bytes calls it only for texts of kShareMin bytes or more.
  uint64_t head, middle, tail;
  std::memcpy(&head, text, sizeof head);
  std::memcpy(&middle, text + len / 2 - sizeof middle / 2, sizeof middle);
  std::memcpy(&tail, text + len - sizeof tail, sizeof tail);
  uint64_t h = (head ^ middle * 0x9E3779B97F4A7C15ull ^ tail * 0xC2B2AE3D27D4EB4Full ^ len) * 0xFF51AFD7ED558CCDull;
  return static_cast<size_t>(h >> 32) % kShareSlots;
}

// Items never change their bytes in place (a new text gets new bytes), so items with
// equal texts may point to the same bytes.
const char *ListStorage::store_bytes(const char *text, size_t len) {
  if (len < kShareMin) return copy_bytes(text, len);
  // A slot remembers one text. A match returns its bytes; otherwise the new copy replaces it, so
  // of two texts that share a slot only the one stored last is reused. A failed copy leaves the
  // slot as it was.
  Shared &slot = shared_[share_slot(text, len)];
  if (slot.length == len && std::memcmp(slot.text, text, len) == 0) return slot.text;
  const char *bytes = copy_bytes(text, len);
  if (bytes) slot = Shared{bytes, len};
  return bytes;
}

// Copies len bytes with no terminating zero, so readers always go by an item's length.
const char *ListStorage::copy_bytes(const char *text, size_t len) {
  if (len > kChunkBytes / 4) {  // a very long item gets a block of its own
    std::unique_ptr<char[]> own(new (std::nothrow) char[len]);
    if (!own) return nullptr;
    std::memcpy(own.get(), text, len);
    arena_bytes_ += len;
    own_blocks_.push_back(std::move(own));
    return own_blocks_.back().get();
  }
  // An empty first item needs a chunk too: its pointer must point somewhere.
  if (chunks_.empty() || chunk_used_ + len > kChunkBytes) {
    // The unused rest of the previous chunk is left behind; arena_bytes_ counts whole chunks, not
    // the bytes used in them.
    std::unique_ptr<char[]> fresh(new (std::nothrow) char[kChunkBytes]);
    if (!fresh) return nullptr;
    arena_bytes_ += kChunkBytes;
    chunks_.push_back(std::move(fresh));
    chunk_used_ = 0;
  }
  char *dst = chunks_.back().get() + chunk_used_;
  std::memcpy(dst, text, len);
  chunk_used_ += len;
  return dst;
}

LONG ListStorage::insert(LONG index, const char *text) {
  size_t len = text ? std::strlen(text) : 0;
  std::lock_guard<std::mutex> g(lock_);
  if (index == LIT_END) index = static_cast<LONG>(size_);
  // LIT_END and an index equal to size_ both append. A larger index, a full count or a text longer
  // than 32 bits gives LIT_ERROR.
  if (index < 0 || static_cast<size_t>(index) > size_ || size_ >= 0x7FFFFFFF || len > UINT32_MAX) return LIT_ERROR;
  // A new block of items is allocated only when every block is full. If storing the text then
  // fails, the block stays and the next insert uses it.
  if (size_ == blocks_.size() * kItemsPerBlock) {
    std::unique_ptr<Item[]> block(new (std::nothrow) Item[kItemsPerBlock]);
    if (!block) return LIT_MEMERROR;
    blocks_.push_back(std::move(block));
  }
  const char *bytes = store_bytes(text ? text : "", len);
  if (!bytes) return LIT_MEMERROR;
  // Items move up one from the end down to index, so each is read before it is overwritten.
  for (size_t i = size_; i > static_cast<size_t>(index); --i) at(i) = at(i - 1);
  at(static_cast<size_t>(index)) = Item{bytes, static_cast<uint32_t>(len), 0};
  ++size_;
  longest_ = std::max(longest_, len);
  // An append leaves every existing index in place, so only an insert before the end bumps
  // generation_ for readers that keep counts per index.
  if (static_cast<size_t>(index) + 1 != size_) generation_.fetch_add(1, std::memory_order_release);
  count_.store(static_cast<LONG>(size_), std::memory_order_release);
  return index;
}

// Example: a 10-byte text with cch 4 copies 3 bytes and a zero and returns 3. An invalid index
// still empties a usable buffer.
LONG ListStorage::copy_text(LONG index, char *buf, LONG cch) const {
  std::lock_guard<std::mutex> g(lock_);
  if (!valid(index)) {
    if (buf && cch > 0) buf[0] = '\0';
    return LIT_ERROR;
  }
  if (!buf || cch <= 0) return 0;
  const Item &it = at(static_cast<size_t>(index));
  size_t n = std::min<size_t>(it.length, static_cast<size_t>(cch) - 1);
  std::memcpy(buf, it.text, n);
  buf[n] = '\0';
  return static_cast<LONG>(n);
}

LONG ListStorage::copy_items(LONG first, LONG max_items, char *buf, size_t cb, ULONG *offsets, ULONG *handles) const {
  std::lock_guard<std::mutex> g(lock_);
  // With neither buf nor cb only handles are copied; asking for texts needs buf, a nonzero cb and
  // offsets. first may equal the item count, which gives 0.
  const bool texts = buf || cb;
  if (first < 0 || static_cast<size_t>(first) > size_ || max_items < 0 || !handles ||
      (texts && (!buf || cb == 0 || !offsets)))
    return LIT_ERROR;
  if (!texts) {
    const LONG n = static_cast<LONG>(std::min(size_ - static_cast<size_t>(first), static_cast<size_t>(max_items)));
    for (LONG k = 0; k < n; ++k) handles[k] = at(static_cast<size_t>(first + k)).handle;
    return n;
  }
  size_t used = 0;
  LONG n = 0;
  // Texts are packed with a zero after each, and offsets[n] tells where each starts. Example: cb
  // 10 with items "abc" and "defgh" fills exactly 4 + 6 bytes, so a third item no longer fits and
  // 2 is returned.
  for (size_t i = static_cast<size_t>(first); i < size_ && n < max_items; ++i, ++n) {
    const Item &it = at(i);
    size_t len = it.length;
    if (used + len + 1 > cb) {
      if (n > 0) break;
      len = cb - 1;  // the first item always comes, cut to the buffer
    }
    std::memcpy(buf + used, it.text, len);
    buf[used + len] = '\0';
    offsets[n] = static_cast<ULONG>(used);
    handles[n] = it.handle;
    used += len + 1;
  }
  return n;
}

LONG ListStorage::text_length(LONG index) const {
  std::lock_guard<std::mutex> g(lock_);
  return valid(index) ? static_cast<LONG>(at(static_cast<size_t>(index)).length) : LIT_ERROR;
}

bool ListStorage::set_text(LONG index, const char *text) {
  size_t len = text ? std::strlen(text) : 0;
  std::lock_guard<std::mutex> g(lock_);
  if (!valid(index)) return false;
  // The old bytes stay until clear, since other items may share them. longest_ only grows, so a
  // shorter text does not lower it.
  const char *bytes = store_bytes(text ? text : "", len);
  if (!bytes) return false;
  Item &it = at(static_cast<size_t>(index));
  it.text = bytes;
  it.length = static_cast<uint32_t>(len);
  longest_ = std::max(longest_, len);
  return true;
}

bool ListStorage::set_handle(LONG index, ULONG handle) {
  std::lock_guard<std::mutex> g(lock_);
  if (!valid(index)) return false;
  at(static_cast<size_t>(index)).handle = handle;
  return true;
}

ULONG ListStorage::handle(LONG index) const {
  std::lock_guard<std::mutex> g(lock_);
  return valid(index) ? at(static_cast<size_t>(index)).handle : 0;
}

bool ListStorage::erase(LONG index) {
  std::lock_guard<std::mutex> g(lock_);
  if (!valid(index)) return false;
  // Items after index move down one; the block and the text bytes are kept.
  for (size_t i = static_cast<size_t>(index); i + 1 < size_; ++i) at(i) = at(i + 1);
  --size_;
  generation_.fetch_add(1, std::memory_order_release);
  count_.store(static_cast<LONG>(size_), std::memory_order_release);
  return true;
}

void ListStorage::clear() {
  std::lock_guard<std::mutex> g(lock_);
  blocks_.clear();
  chunks_.clear();
  own_blocks_.clear();
  // Otherwise the slots would point into freed chunks.
  for (Shared &slot : shared_) slot = Shared{};
  arena_bytes_ = 0;
  chunk_used_ = kChunkBytes;
  size_ = 0;
  longest_ = 0;
  generation_.fetch_add(1, std::memory_order_release);
  count_.store(0, std::memory_order_release);
}

bool ListStorage::append_text(LONG index, std::string &out) const {
  std::lock_guard<std::mutex> g(lock_);
  if (!valid(index)) return false;
  const Item &it = at(static_cast<size_t>(index));
  out.append(it.text, it.length);
  return true;
}

LONG ListStorage::find(LONG first, LONG count, bool backward, const TextMatcher &matcher) const {
  // The lock is taken for one slice of 16384 items at a time and released between slices, so other
  // threads can get it during a long search; the items may change between slices.
  constexpr LONG kSlice = 1 << 14;
  const LONG step = backward ? -1 : 1;
  LONG i = first;
  while (count > 0) {
    std::lock_guard<std::mutex> g(lock_);
    for (LONG n = std::min(count, kSlice); n > 0; --n, --count, i += step) {
      // Stepping past either end of the list ends the search.
      if (!valid(i)) return LIT_NONE;
      const Item &it = at(static_cast<size_t>(i));
      if (matcher.matches(std::string_view(it.text, it.length))) return i;
    }
  }
  return LIT_NONE;
}

size_t ListStorage::longest() const {
  std::lock_guard<std::mutex> g(lock_);
  return longest_;
}

size_t ListStorage::memory_bytes() const {
  std::lock_guard<std::mutex> g(lock_);
  // Counts item blocks at full capacity plus every chunk and own block, whether used or not.
  return blocks_.size() * kItemsPerBlock * sizeof(Item) + arena_bytes_;
}

}  // namespace pm
