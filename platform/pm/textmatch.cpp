// The list box's matcher; see textmatch.h. Case-sensitive substrings go to memmem;
// folded ones use Horspool's skip table over folded bytes, so both look at most bytes
// of a long report once at most.
#include "pm/internal/textmatch.h"

#include <cstring>

namespace pm {
namespace {

// Byte dropped from both the needle and each item when skip_markers is set.
constexpr uint8_t kMarker = 0xFF;

}  // namespace

TextMatcher::TextMatcher(std::string_view needle, Where where, bool case_sensitive, bool skip_markers)
    : where_(where), case_sensitive_(case_sensitive), skip_markers_(skip_markers) {
  // Fold table: only ASCII A to Z map to lower case, and only when matching ignores case; every
  // other byte maps to itself.
  for (int b = 0; b < 256; ++b)
    fold_[b] = static_cast<uint8_t>(!case_sensitive && b >= 'A' && b <= 'Z' ? b - 'A' + 'a' : b);
  for (char c : needle)
    if (!(skip_markers_ && static_cast<uint8_t>(c) == kMarker)) needle_.push_back(static_cast<char>(fold(c)));
  const size_t n = needle_.size();
  // Horspool shifts: a byte absent from the needle skips its full length; a byte at index i, other
  // than the last, skips n-1-i, its last such occurrence winning. For "abca": a=3, b=2, c=1, every
  // other byte 4.
  shift_.fill(static_cast<uint32_t>(n ? n : 1));
  for (size_t i = 0; i + 1 < n; ++i) shift_[static_cast<uint8_t>(needle_[i])] = static_cast<uint32_t>(n - 1 - i);
}

bool TextMatcher::search(std::string_view hay) const {
  const size_t n = needle_.size();
  if (where_ == Where::Whole && hay.size() != n) return false;
  if (hay.size() < n) return false;
  if (n == 0) return true;
  const auto *h = reinterpret_cast<const uint8_t *>(hay.data());
  const auto *k = reinterpret_cast<const uint8_t *>(needle_.data());
  // Every mode but Anywhere compares from the first byte; Whole has already checked the length, so
  // this is then an exact match.
  if (where_ != Where::Anywhere) {
    for (size_t i = 0; i < n; ++i)
      if (fold(h[i]) != k[i]) return false;
    return true;
  }
  if (case_sensitive_) return memmem(h, hay.size(), k, n) != nullptr;
  const uint8_t last = k[n - 1];
  for (size_t pos = 0; pos + n <= hay.size();) {
    const uint8_t c = fold(h[pos + n - 1]);
    if (c == last) {
      // The last byte already matched, so only the first n-1 are compared.
      size_t i = 0;
      while (i + 1 < n && fold(h[pos + i]) == k[i]) ++i;
      if (i + 1 == n) return true;
    }
    pos += shift_[c];
  }
  return false;
}

bool TextMatcher::matches(std::string_view item) const {
  if (!skip_markers_ || !std::memchr(item.data(), kMarker, item.size())) return search(item);
  // A per-thread buffer holds the item without markers and is reused across calls.
  thread_local std::string plain;
  plain.clear();
  for (char c : item)
    if (static_cast<uint8_t>(c) != kMarker) plain.push_back(c);
  return search(plain);
}

}  // namespace pm
