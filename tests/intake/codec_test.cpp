// The line codec as a table: input line → display line, store entries, print line;
// every print is made twice to show that a reprint sends the same bytes. Then the
// cases that span lines: pairing over a report, an empty store, separator lines.
#include <sys/resource.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "viewer/EscapeStore.h"
#include "viewer/ViewFill.h"

namespace {

using Bytes = std::string;

struct CodecCase {
  const char *name;
  Bytes input;
  Bytes display;
  std::vector<Bytes> entries;  // what each marker stands for, in order
  Bytes print;
};

std::vector<CodecCase> codec_cases() {
  const Bytes seq127 = Bytes(126, 'x') + "A";  // 127 bytes after the ESC
  const Bytes seq128 = Bytes(127, 'x') + "A";
  const Bytes seq5000 = Bytes(4999, '1') + "@";
  return {
      // The worked examples.
      {"final_letter", "ab\x1B" "Ecd", "ab\xFF" "cd", {"\x1B" "E"}, "ab\x1B" "Ecd"},
      {"two_sequences", "\x1B&l1O\x1B(s3BTitle", "\xFF\xFFTitle", {"\x1B&l1O", "\x1B(s3B"},
       "\x1B&l1O\x1B(s3BTitle"},
      {"digits_and_lower_case_continue", "\x1B*p100x200YText", "\xFFText", {"\x1B*p100x200Y"},
       "\x1B*p100x200YText"},
      {"space_ends_and_is_dropped", "x\x1B" "abc def", "x\xFF" "def", {"\x1B" "abc"}, "x\x1B" "abcdef"},
      {"equals_is_final", "a\x1B=b", "a\xFF" "b", {"\x1B="}, "a\x1B=b"},
      {"lone_esc_at_end", "x\x1B", "x\xFF", {"\x1B"}, "x\x1B"},
      {"esc_esc_drops_the_second", "\x1B\x1B" "E", "\xFF" "E", {"\x1B"}, "\x1B" "E"},
      {"form_feed_ends_and_is_dropped", "\x1B" "abc\f" "next", "\xFF" "next", {"\x1B" "abc"},
       "\x1B" "abcnext"},
      // Further edges of the grammar.
      {"plain_line_unchanged", "Total  12.50\t|", "Total  12.50\t|", {}, "Total  12.50\t|"},
      {"at_is_final", "\x1B(s@x", "\xFFx", {"\x1B(s@"}, "\x1B(s@x"},
      {"high_bytes_and_7f_continue", "\x1B" "a1\x7F\x80\xFE" "Zt", "\xFFt", {"\x1B" "a1\x7F\x80\xFE" "Z"},
       "\x1B" "a1\x7F\x80\xFE" "Zt"},
      {"bang_continues_tab_ends", "\x1B!!\tX", "\xFFX", {"\x1B!!"}, "\x1B!!X"},
      {"control_byte_ends", "\x1B" "a\x01z", "\xFFz", {"\x1B" "a"}, "\x1B" "az"},
      {"unfinished_at_end", "x\x1B" "abc", "x\xFF", {"\x1B" "abc"}, "x\x1B" "abc"},
      {"nul_ends_like_a_control_byte", Bytes("\x1B" "a\0z", 4), "\xFFz", {"\x1B" "a"}, "\x1B" "az"},
      // A 0xFF of the report keeps its own entry and prints as itself.
      {"literal_ff", "a\xFF" "b", "a\xFF" "b", {"\xFF"}, "a\xFF" "b"},
      {"literal_ff_between_sequences", "\x1B" "Ex\xFFy\x1B" "F", "\xFFx\xFFy\xFF",
       {"\x1B" "E", "\xFF", "\x1B" "F"}, "\x1B" "Ex\xFFy\x1B" "F"},
      {"ff_inside_a_sequence", "\x1B\xFF" "Ab", "\xFF" "b", {"\x1B\xFF" "A"}, "\x1B\xFF" "Ab"},
      // Long sequences stay whole.
      {"sequence_of_127", "a\x1B" + seq127 + "b", "a\xFF" "b", {"\x1B" + seq127}, "a\x1B" + seq127 + "b"},
      {"sequence_of_128", "a\x1B" + seq128 + "b", "a\xFF" "b", {"\x1B" + seq128}, "a\x1B" + seq128 + "b"},
      {"sequence_of_5000", "\x1B" + seq5000 + "\x1B" "E", "\xFF\xFF", {"\x1B" + seq5000, "\x1B" "E"},
       "\x1B" + seq5000 + "\x1B" "E"},
  };
}

class LineCodec : public ::testing::TestWithParam<CodecCase> {
 protected:
  void SetUp() override { init_queue(); }
  void TearDown() override { init_queue(); }
};

TEST_P(LineCodec, SqueezeStoresAndAbsorbRestoresTwice) {
  const CodecCase &c = GetParam();
  std::string display;
  std::string print;
  EXPECT_EQ(squeeze(display, c.input), c.display);
  EXPECT_EQ(absorb(print, display), c.print);
  EXPECT_EQ(absorb(print, display), c.print) << "reprint";

  std::vector<Bytes> entries;
  for (std::string e; !dequeue(e).empty();) entries.push_back(e);
  EXPECT_EQ(entries, c.entries) << "the store after two complete prints";
}

INSTANTIATE_TEST_SUITE_P(Table, LineCodec, ::testing::ValuesIn(codec_cases()),
                         [](const auto &info) { return std::string(info.param.name); });

class LineCodecReport : public ::testing::Test {
 protected:
  void SetUp() override { init_queue(); }
  void TearDown() override { init_queue(); }
};

// Markers meet their own entries across lines, lines without markers take nothing,
// and the store survives any number of prints.
TEST_F(LineCodecReport, EveryPrintOfAReportRestoresEverySequence) {
  const std::vector<Bytes> report = {
      "\x1B" "E\x1B&l1O", "plain", "a\xFF" "b", "", "x\x1B&k2 y\x1B", "tail\x1B*p9Y",
  };
  const std::vector<Bytes> printed = {
      "\x1B" "E\x1B&l1O", "plain", "a\xFF" "b", "", "x\x1B&k2y\x1B", "tail\x1B*p9Y",
  };
  std::vector<Bytes> displays;
  for (const Bytes &line : report) {
    std::string display;
    displays.push_back(squeeze(display, line));
  }
  for (int pass = 1; pass <= 3; ++pass) {
    std::string print;
    for (size_t i = 0; i < displays.size(); ++i) {
      EXPECT_EQ(absorb(print, displays[i]), printed[i]) << "pass " << pass << ", line " << i;
    }
  }
}

TEST_F(LineCodecReport, EmptyStoreGivesLoneEsc) {
  std::string print;
  EXPECT_EQ(absorb(print, "a\xFF" "b\xFF"), "a\x1B" "b\x1B");
}

#if defined(__SANITIZE_ADDRESS__)
#define PELORIN_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PELORIN_ASAN 1
#endif
#endif

// A sequence that the store cannot take leaves no marker, so the markers behind it
// still meet their own sequences. The store's memory runs out for real: a child
// process caps its address space just above what it uses.
TEST_F(LineCodecReport, SequenceThatCannotBeStoredLeavesNoMarker) {
#ifdef PELORIN_ASAN
  GTEST_SKIP() << "the address sanitizer does not run under an address-space cap";
#else
  auto child = [] {
    const Bytes huge(64 << 20, 'x');
    const Bytes line = "a\x1B" + huge + "Bc\x1B" "Ed";
    std::ifstream statm("/proc/self/statm");
    unsigned long pages = 0;
    statm >> pages;
    const rlim_t cap = pages * sysconf(_SC_PAGESIZE) + (16 << 20);
    const struct rlimit limit = {cap, cap};
    if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(2);
    std::string display;
    std::string print;
    squeeze(display, line);
    absorb(print, display);
    _exit(display == "ac\xFF" "d" && print == "ac\x1B" "Ed" ? 0 : 1);
  };
  EXPECT_EXIT(child(), ::testing::ExitedWithCode(0), "");
#endif
}

TEST(SeparatorLine, RuleWithEndCaps) {
  std::string line;
  make_line(line, 50);
  EXPECT_EQ(line, "\xC6" + Bytes(48, '\xCD') + "\xB5");
  make_line(line, 80);
  EXPECT_EQ(line, "\xC6" + Bytes(78, '\xCD') + "\xB5");
  make_line(line, 2);
  EXPECT_EQ(line, "\xC6\xB5");
}

}  // namespace
