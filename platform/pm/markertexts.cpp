// The texts behind a list box's marker bytes; see markertexts.h. Finding the first
// marker of an item counts the markers of the items before it: whole blocks of items
// are counted once and kept, so a million-line list costs one pass, and then a
// partial block per item shown.
#include "pm/internal/markertexts.h"

#include <algorithm>

namespace pm {
namespace {

LONG count_markers(std::string_view s) { return static_cast<LONG>(std::count(s.begin(), s.end(), '\xFF')); }

}  // namespace

bool MarkerTexts::add(std::string_view text) {
  std::lock_guard<std::mutex> g(lock_);
  try {
    starts_.push_back(bytes_.size());
    bytes_.append(text);
  } catch (const std::bad_alloc &) {
    return false;
  }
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
  LONG first = markers_before(store, index), n = count_markers(item);
  std::vector<std::string> out;
  for (LONG k = first; k < first + n && static_cast<size_t>(k) < starts_.size(); ++k) {
    size_t from = starts_[static_cast<size_t>(k)];
    size_t to = static_cast<size_t>(k) + 1 < starts_.size() ? starts_[static_cast<size_t>(k) + 1] : bytes_.size();
    out.emplace_back(bytes_, from, to - from);
  }
  return out;
}

}  // namespace pm
