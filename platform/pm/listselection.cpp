// A list box's selected items; see listselection.h.
#include "pm/internal/listselection.h"

#include <algorithm>

namespace pm {

// Keeps runs_ sorted, disjoint and with a gap between runs, so a run that overlaps or only touches
// the new range is merged into it. Example: runs {1,2},{6,8} and add(3,4): {1,2} touches 3 and
// widens the range to 1..4, and {6,8} lies past 4+1, so {1,4} goes in before it.
void ListSelection::add(LONG first, LONG last) {
  if (first > last) std::swap(first, last);
  std::vector<Run> out;
  out.reserve(runs_.size() + 1);
  bool placed = false;
  for (const Run &r : runs_) {
    if (r.second + 1 < first) {
      out.push_back(r);
    } else if (last + 1 < r.first) {
      if (!placed) out.emplace_back(first, last), placed = true;
      out.push_back(r);
    } else {
      first = std::min(first, r.first);  // overlapping or touching: merge
      last = std::max(last, r.second);
    }
  }
  if (!placed) out.emplace_back(first, last);
  std::sort(out.begin(), out.end());
  runs_.swap(out);
}

// A run that the range cuts keeps its parts on either side: {2,9} less 4..5 leaves {2,3} and
// {6,9}.
void ListSelection::remove(LONG first, LONG last) {
  if (first > last) std::swap(first, last);
  std::vector<Run> out;
  for (const Run &r : runs_) {
    if (r.second < first || r.first > last) {
      out.push_back(r);
      continue;
    }
    if (r.first < first) out.emplace_back(r.first, first - 1);
    if (r.second > last) out.emplace_back(last + 1, r.second);
  }
  runs_.swap(out);
}

bool ListSelection::contains(LONG index) const {
  // The key's huge end sorts after any run starting at index, so the run just before it is the
  // only one that can hold index.
  auto it = std::upper_bound(runs_.begin(), runs_.end(), Run{index, 0x7FFFFFFF});
  return it != runs_.begin() && std::prev(it)->second >= index;
}

LONG ListSelection::next(LONG after) const {
  // A negative after starts the search at 0. With runs {3,5},{9,9}, next(4) gives 5 and next(5)
  // gives 9.
  LONG from = after < 0 ? 0 : after + 1;
  auto it = std::upper_bound(runs_.begin(), runs_.end(), Run{from, 0x7FFFFFFF});
  if (it != runs_.begin() && std::prev(it)->second >= from) return from;
  return it == runs_.end() ? LIT_NONE : it->first;
}

// Example: run {2,6} with an item inserted at 4 becomes {2,3},{5,7}.
void ListSelection::inserted(LONG index) {
  std::vector<Run> out;
  for (Run r : runs_) {
    if (r.second < index) {
      out.push_back(r);
    } else if (r.first >= index) {
      out.emplace_back(r.first + 1, r.second + 1);
    } else {  // the new item splits the run; it is not selected itself
      out.emplace_back(r.first, index - 1);
      out.emplace_back(index + 1, r.second + 1);
    }
  }
  runs_.swap(out);
}

void ListSelection::erased(LONG index) {
  remove(index, index);
  for (Run &r : runs_)
    if (r.first > index) --r.first, --r.second;
  // Runs on both sides of the erased item may now touch.
  std::vector<Run> out;
  for (const Run &r : runs_) {
    if (!out.empty() && out.back().second + 1 >= r.first) out.back().second = r.second;
    else out.push_back(r);
  }
  runs_.swap(out);
}

}  // namespace pm
