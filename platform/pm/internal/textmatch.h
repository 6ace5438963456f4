// How a list box search matches an item's bytes: the whole item, its start, or
// anywhere in it, with ASCII letters folded unless case counts. Marker bytes (0xFF,
// which stand for hidden text) may be passed over, so that a word split by one is
// still found as it shows.
#ifndef PELORIN_PM_INTERNAL_TEXTMATCH_H
#define PELORIN_PM_INTERNAL_TEXTMATCH_H

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace pm {

class TextMatcher {
 public:
  enum class Where { Whole, Prefix, Anywhere };
  TextMatcher(std::string_view needle, Where where, bool case_sensitive, bool skip_markers);
  bool matches(std::string_view item) const;

 private:
  bool search(std::string_view hay) const;
  uint8_t fold(uint8_t b) const { return fold_[b]; }

  std::string needle_;  // folded when case does not count
  Where where_;
  bool case_sensitive_;
  bool skip_markers_;
  std::array<uint8_t, 256> fold_{};
  std::array<uint32_t, 256> shift_{};  // Horspool's bad-character shifts, over folded bytes
};

}  // namespace pm

#endif
