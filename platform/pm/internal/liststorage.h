// The list box's item storage: the bytes of all items in large chunks plus one small
// record per item, exact at every moment, guarded by its own lock so that another
// thread may insert and read while the display thread draws.
#ifndef PELORIN_PM_INTERNAL_LISTSTORAGE_H
#define PELORIN_PM_INTERNAL_LISTSTORAGE_H

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "pm/internal/textmatch.h"
#include "pm/pmwin.h"

namespace pm {

class ListStorage {
 public:
  // Inserts at index (LIT_END or count: at the end). Returns the new item's index,
  // LIT_ERROR for a bad index, LIT_MEMERROR when memory ran out.
  LONG insert(LONG index, const char *text);
  LONG count() const { return count_.load(std::memory_order_acquire); }
  // Copies at most cch - 1 bytes and a NUL; returns the bytes copied, LIT_ERROR (and
  // an empty buffer when cch > 0) for a bad index.
  LONG copy_text(LONG index, char *buf, LONG cch) const;
  LONG text_length(LONG index) const;
  bool set_text(LONG index, const char *text);
  bool set_handle(LONG index, ULONG handle);
  ULONG handle(LONG index) const;  // 0 for a bad index
  bool erase(LONG index);
  void clear();
  // Copies the items from `first` on, as LM_QUERYITEMS describes (no buf: the handles
  // alone); the number copied, or LIT_ERROR for a bad first item or buffer.
  LONG copy_items(LONG first, LONG max_items, char *buf, size_t cb, ULONG *offsets, ULONG *handles) const;
  // Appends item index's bytes to out; false for a bad index. For the display.
  bool append_text(LONG index, std::string &out) const;
  size_t longest() const;            // the longest item's length in bytes
  // The first item that matcher accepts among at most `count` items from `first` on,
  // towards the end or (backward) towards the start; LIT_NONE when none does. The
  // items are looked at in place, with the lock held for a slice of them at a time,
  // so inserts and the display wait little while a long search runs.
  LONG find(LONG first, LONG count, bool backward, const TextMatcher &matcher) const;
  // Changes when rows move or go away (a delete, or an insert before the end); a
  // replaced text is told to the display by its list box instead.
  uint64_t generation() const { return generation_.load(std::memory_order_acquire); }
  size_t memory_bytes() const;       // for benchmarks

  // Set by an insert when the display has not yet been told of new items; the display
  // clears it when it catches up. Keeps the display's wake-ups to one per frame.
  std::atomic<bool> view_pending{false};

 private:
  struct Item {
    const char *text;
    uint32_t length;
    ULONG handle;
  };
  static constexpr size_t kItemsPerBlock = 1u << 16;
  static constexpr size_t kChunkBytes = 1u << 20;
  // Long texts that repeat (a report's separator lines above all: one per form feed,
  // all alike) are stored once; a small table remembers where recent ones went.
  static constexpr size_t kShareMin = 64;
  static constexpr size_t kShareSlots = 64;
  struct Shared {
    const char *text = nullptr;
    size_t length = 0;
  };

  Item &at(size_t i) { return blocks_[i / kItemsPerBlock][i % kItemsPerBlock]; }
  const Item &at(size_t i) const { return blocks_[i / kItemsPerBlock][i % kItemsPerBlock]; }
  const char *store_bytes(const char *text, size_t len);  // null when out of memory
  const char *copy_bytes(const char *text, size_t len);   // always a new copy
  static size_t share_slot(const char *text, size_t len);
  bool valid(LONG index) const { return index >= 0 && static_cast<size_t>(index) < size_; }

  mutable std::mutex lock_;
  std::vector<std::unique_ptr<Item[]>> blocks_;
  std::vector<std::unique_ptr<char[]>> chunks_;      // shared chunks; the last one fills
  std::vector<std::unique_ptr<char[]>> own_blocks_;  // items too long to share a chunk
  Shared shared_[kShareSlots];
  size_t arena_bytes_ = 0;
  size_t chunk_used_ = kChunkBytes;  // bytes used of the newest chunk
  size_t size_ = 0;
  size_t longest_ = 0;
  std::atomic<LONG> count_{0};
  std::atomic<uint64_t> generation_{0};
};

}  // namespace pm

#endif
