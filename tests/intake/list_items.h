// List items as the tests compare them: text and kind, printed readably on a mismatch.
#ifndef PELORIN_TESTS_INTAKE_LIST_ITEMS_H
#define PELORIN_TESTS_INTAKE_LIST_ITEMS_H

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "viewer/ViewFill.h"

struct Item {
  std::string text;
  int kind;
  bool operator==(const Item &) const = default;
};
using Items = std::vector<Item>;

inline void PrintTo(const Item &item, std::ostream *os) {
  *os << "{kind " << item.kind << ", " << item.text.size() << " bytes: "
      << ::testing::PrintToString(item.text.substr(0, 60)) << "}";
}

inline Item text(std::string s) { return {std::move(s), ITEM_TEXT}; }
inline Item continued(std::string s) { return {std::move(s), ITEM_CONTINUED}; }

#endif
