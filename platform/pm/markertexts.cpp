// The texts behind a list box's marker bytes; see markertexts.h. A report may bring
// tens of millions of them, mostly a few escape sequences over and over, so a text
// costs a header byte and its bytes, or the header alone when it repeats the text
// before it; only every 64th text's place is kept, and a look walks on from there.
//
// Finding the first marker of an item counts the markers of the items before it:
// whole blocks of items are counted once and kept, so a million-line list costs one
// pass, and then a partial block per item shown.
#include "pm/internal/markertexts.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace pm {
namespace {

constexpr size_t kChunkBytes = 256 * 1024;
constexpr size_t kAnchorEvery = 64;
// Header of a text: 0x00-0xFD, that many bytes follow; 0xFE, a 4-byte length follows,
// then the bytes; 0xFF, the same text as the one before (never at an anchor).
constexpr unsigned char kLongHeader = 0xFE;
constexpr unsigned char kRepeatHeader = 0xFF;

LONG count_markers(std::string_view s) { return static_cast<LONG>(std::count(s.begin(), s.end(), '\xFF')); }

}  // namespace

bool MarkerTexts::add(std::string_view text) {
  std::lock_guard<std::mutex> g(lock_);
  if (text.size() > UINT32_MAX) return false;
  const bool anchor = count_ % kAnchorEvery == 0;
  const bool repeat = !anchor && text == last_;
  const size_t need = repeat ? 1 : text.size() < kLongHeader ? 1 + text.size() : 1 + sizeof(uint32_t) + text.size();
  try {
    if (chunks_.empty() || chunks_.back().size - chunks_.back().used < need) {
      Chunk fresh;
      fresh.size = std::max(need, kChunkBytes);
      fresh.bytes.reset(new char[fresh.size]);
      chunks_.push_back(std::move(fresh));
    }
    Chunk &c = chunks_.back();
    if (anchor) anchors_.push_back({static_cast<uint32_t>(chunks_.size() - 1), static_cast<uint32_t>(c.used)});
    try {
      if (!repeat) last_.assign(text);
    } catch (const std::bad_alloc &) {
      if (anchor) anchors_.pop_back();
      throw;
    }
  } catch (const std::bad_alloc &) {
    return false;
  }
  Chunk &c = chunks_.back();
  char *p = c.bytes.get() + c.used;
  if (repeat) {
    *p = static_cast<char>(kRepeatHeader);
  } else if (text.size() < kLongHeader) {
    *p++ = static_cast<char>(text.size());
    std::memcpy(p, text.data(), text.size());
  } else {
    *p++ = static_cast<char>(kLongHeader);
    const uint32_t n = static_cast<uint32_t>(text.size());
    std::memcpy(p, &n, sizeof n);
    std::memcpy(p + sizeof n, text.data(), text.size());
  }
  c.used += need;
  ++count_;
  return true;
}

LONG MarkerTexts::markers_before(const ListStorage &store, LONG index) {
  if (store.generation() != counted_generation_) {
    block_counts_.clear();
    counted_generation_ = store.generation();
  }
  const size_t whole = static_cast<size_t>(index / kBlock);
  while (block_counts_.size() < whole) {
    LONG n = 0;
    for (LONG i = static_cast<LONG>(block_counts_.size()) * kBlock, end = i + kBlock; i < end; ++i) {
      scratch_.clear();
      store.append_text(i, scratch_);
      n += count_markers(scratch_);
    }
    block_counts_.push_back(static_cast<uint32_t>(n));
  }
  LONG before = 0;
  for (size_t b = 0; b < whole; ++b) before += static_cast<LONG>(block_counts_[b]);
  for (LONG i = static_cast<LONG>(whole) * kBlock; i < index; ++i) {
    scratch_.clear();
    store.append_text(i, scratch_);
    before += count_markers(scratch_);
  }
  return before;
}

std::vector<std::string> MarkerTexts::of_item(const ListStorage &store, LONG index) {
  std::lock_guard<std::mutex> g(lock_);
  std::string item;
  if (!store.append_text(index, item)) return {};
  const size_t first = static_cast<size_t>(markers_before(store, index));
  const size_t end = std::min(count_, first + static_cast<size_t>(count_markers(item)));
  std::vector<std::string> out;
  if (first >= end) return out;
  // Walk from the anchor before the first text; a text that does not fit its chunk's
  // rest begins the next chunk.
  size_t k = first / kAnchorEvery * kAnchorEvery;
  Pos at = anchors_[k / kAnchorEvery];
  std::string_view text;
  for (; k < end; ++k) {
    if (at.offset >= chunks_[at.chunk].used) at = {at.chunk + 1, 0};
    const char *p = chunks_[at.chunk].bytes.get() + at.offset;
    const unsigned char h = static_cast<unsigned char>(*p++);
    if (h == kLongHeader) {
      uint32_t n;
      std::memcpy(&n, p, sizeof n);
      text = std::string_view(p + sizeof n, n);
    } else if (h != kRepeatHeader) {
      text = std::string_view(p, h);
    }
    at.offset = static_cast<uint32_t>(h == kRepeatHeader ? p - chunks_[at.chunk].bytes.get()
                                                         : text.data() + text.size() - chunks_[at.chunk].bytes.get());
    if (k >= first) out.emplace_back(text);
  }
  return out;
}

}  // namespace pm
