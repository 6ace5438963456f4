// The escape store: first in, first out, entries of any length kept whole, and an
// empty store answering with the empty string.
#include <string>

#include <gtest/gtest.h>

#include "viewer/Queue.h"

namespace {

class EscapeStore : public ::testing::Test {
 protected:
  void SetUp() override { init_queue(); }
  void TearDown() override { init_queue(); }
  std::string out_;
};

TEST_F(EscapeStore, EntriesComeOutInOrderThenEmpty) {
  const std::string long_entry(100000, 'x');
  ASSERT_EQ(enqueue("\x1B" "E"), 1);
  ASSERT_EQ(enqueue(""), 1);
  ASSERT_EQ(enqueue(long_entry), 1);
  EXPECT_EQ(dequeue(out_), "\x1B" "E");
  EXPECT_EQ(dequeue(out_), "");
  EXPECT_EQ(dequeue(out_), long_entry);
  EXPECT_EQ(&dequeue(out_), &out_) << "the caller's buffer comes back";
  EXPECT_EQ(out_, "") << "an empty store gives the empty string";

  // Drained to empty, the store starts over cleanly.
  ASSERT_EQ(enqueue("a"), 1);
  ASSERT_EQ(enqueue("b"), 1);
  EXPECT_EQ(dequeue(out_), "a");
  EXPECT_EQ(dequeue(out_), "b");
  EXPECT_EQ(dequeue(out_), "");
}

TEST_F(EscapeStore, InitEmptiesAFilledStore) {
  ASSERT_EQ(enqueue("a"), 1);
  ASSERT_EQ(enqueue("b"), 1);
  init_queue();
  EXPECT_EQ(dequeue(out_), "");
  ASSERT_EQ(enqueue("c"), 1);
  EXPECT_EQ(dequeue(out_), "c");
}

}  // namespace
