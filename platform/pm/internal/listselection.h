// The selected items of a list box, as sorted runs of indexes, so that selecting all
// of a million items costs one run.
#ifndef PELORIN_PM_INTERNAL_LISTSELECTION_H
#define PELORIN_PM_INTERNAL_LISTSELECTION_H

#include <utility>
#include <vector>

#include "pm/pmwin.h"

namespace pm {

class ListSelection {
 public:
  using Run = std::pair<LONG, LONG>;  // first and last index, inclusive

  void clear() { runs_.clear(); }
  void add(LONG first, LONG last);
  void remove(LONG first, LONG last);
  bool contains(LONG index) const;
  // The first selected index after `after` (-1: from the start), or LIT_NONE.
  LONG next(LONG after) const;
  // An item was inserted at index (the ones from there move down) or erased.
  void inserted(LONG index);
  void erased(LONG index);
  const std::vector<Run> &runs() const { return runs_; }

 private:
  std::vector<Run> runs_;  // sorted, disjoint, never adjacent
};

}  // namespace pm

#endif
