// What the marker bytes (0xFF) of a list box's items stand for, when the list shows
// them: the n-th marker of the list, counted through the items in order, stands for
// the n-th text. The owner adds the texts as its items arrive; the display asks for
// the texts of one item's markers.
#ifndef PELORIN_PM_INTERNAL_MARKERTEXTS_H
#define PELORIN_PM_INTERNAL_MARKERTEXTS_H

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "pm/internal/liststorage.h"

namespace pm {

class MarkerTexts {
 public:
  bool add(std::string_view text);
  // The texts of the markers of item `index` of store, in order; fewer when the owner
  // gave fewer texts than the items have markers.
  std::vector<std::string> of_item(const ListStorage &store, LONG index);

 private:
  static constexpr LONG kBlock = 1024;  // items per counted block
  LONG markers_before(const ListStorage &store, LONG index);

  // A place in the chunks.
  struct Pos {
    uint32_t chunk, offset;
  };
  struct Chunk {
    std::unique_ptr<char[]> bytes;
    size_t size = 0, used = 0;
  };

  std::mutex lock_;
  // Every text, one after the other behind a header, in chunks that never move.
  std::vector<Chunk> chunks_;
  size_t count_ = 0;            // texts added
  std::vector<Pos> anchors_;    // where every kAnchorEvery-th text begins
  std::string last_;            // the text added last
  // Markers in each whole block of items, counted for one generation of the store.
  std::vector<uint32_t> block_counts_;
  uint64_t counted_generation_ = 0;
  std::string scratch_;
};

}  // namespace pm

#endif
