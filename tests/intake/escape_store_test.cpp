// The escape store: first in, first out, entries of any bytes and length kept whole,
// an empty store answering with the empty string, and a store that is read and
// refilled entry by entry (as every print does) keeping its entries in order.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "viewer/EscapeStore.h"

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

// Every form an entry may take, many times over so that they run across the store's
// chunks, and each now and then right after itself, comes back byte for byte.
TEST_F(EscapeStore, EveryKindOfEntryComesBackExactly) {
  const std::vector<std::string> kinds = {
      "",                                   // empty
      "\x1B",                               // ESC alone
      "\x1B&l1O",                           // a usual sequence
      "\x1B" + std::string(125, '('),       // the longest ESC entry in a one-byte header
      "\x1B" + std::string(126, '('),       // one byte longer
      "\xFF",                               // a 0xFF byte of the report text
      std::string("a\0b", 3),               // a NUL inside
      std::string(127, 'p'),                // the longest plain entry in a one-byte header
      std::string(128, 'p'),                // one byte longer
  };
  const std::string longer_than_a_chunk(300 * 1024, 'L');
  std::vector<std::string> in;
  for (int round = 0; round < 3000; ++round) {
    in.push_back(kinds[round % kinds.size()] + (round % 7 ? "" : "Z"));
    if (round % 5 == 0) in.push_back(in.back());
    if (round % 1000 == 500) in.push_back(longer_than_a_chunk);
  }
  for (const std::string &e : in) ASSERT_EQ(enqueue(e), 1);
  for (size_t i = 0; i < in.size(); ++i) ASSERT_EQ(dequeue(out_), in[i]) << "entry " << i;
  EXPECT_EQ(dequeue(out_), "");
}

// A print takes each entry out and stores it again at the newest end: after each
// complete pass the store holds the same entries in the same order.
TEST_F(EscapeStore, TakingOutAndStoringAgainKeepsTheOrder) {
  std::vector<std::string> in;
  // Runs of one sequence too, as a report sets the same mode line after line.
  for (int i = 0; i < 200000; ++i) in.push_back(i % 3 ? "\x1B&l1O" : "\x1B*p" + std::to_string(i) + "X");
  for (const std::string &e : in) ASSERT_EQ(enqueue(e), 1);
  for (int pass = 0; pass < 3; ++pass) {
    for (size_t i = 0; i < in.size(); ++i) {
      ASSERT_EQ(dequeue(out_), in[i]) << "pass " << pass << ", entry " << i;
      ASSERT_EQ(enqueue(out_), 1);
    }
  }
  for (const std::string &e : in) ASSERT_EQ(dequeue(out_), e);
  EXPECT_EQ(dequeue(out_), "");
}

}  // namespace
