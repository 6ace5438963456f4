// Report lines into list items (text, separators, pieces of long lines, with their
// kinds and separator widths), and list items back into the bytes that print.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "intake/list_items.h"

#include "viewer/EscapeStore.h"
#include "viewer/ViewFill.h"

namespace {

Items split(FillWork &work, std::string_view line) {
  Items items;
  for (const ListItem &item : split_line(work, line)) {
    EXPECT_EQ(item.text.data()[item.text.size()], '\0') << "each item goes to the list as a C string";
    items.push_back({std::string(item.text), item.kind});
  }
  return items;
}

Item separator(int width) {
  std::string line;
  make_line(line, width);
  return {line, ITEM_SEPARATOR};
}

class ItemSplit : public ::testing::Test {
 protected:
  void SetUp() override { init_queue(); }
  void TearDown() override { init_queue(); }
  FillWork work_;
};

TEST_F(ItemSplit, FirstFormFeedSplitsAroundASeparator) {
  struct Case {
    const char *line;
    Items items;
  };
  const Case cases[] = {
      {"abc", {text("abc")}},
      {"abc\f" "def", {text("abc"), separator(50), text("def")}},
      {"\f", {text(""), separator(50), text("")}},
      {"a\f" "b\f" "c", {text("a"), separator(50), text("b\f" "c")}},
      {"\xC6\xCD\xCD\xB5 a table rule", {text("\xC6\xCD\xCD\xB5 a table rule")}},
  };
  for (const Case &c : cases) EXPECT_EQ(split(work_, c.line), c.items) << c.line;
}

TEST_F(ItemSplit, SeparatorWidensWithTheLongestDisplayLine) {
  EXPECT_EQ(split(work_, "x\f" "y")[1], separator(50));
  split(work_, std::string(72, 'w'));
  EXPECT_EQ(split(work_, "\f")[1], separator(72)) << "a longer line widens later separators";
  split(work_, "short");
  EXPECT_EQ(split(work_, "\f")[1], separator(72)) << "never narrower again";
  EXPECT_EQ(split(work_, std::string(10, 'a') + "\f" + std::string(79, 'b'))[1], separator(90))
      << "the longest line widens its own separator";
  // A sequence counts as its one marker byte: 1 + 95 + 1 bytes of display.
  EXPECT_EQ(split(work_, "\x1B(s" + std::string(40, '1') + "B" + std::string(95, 'c') + "\f")[1],
            separator(97));
  EXPECT_EQ(split(work_, std::string(4000, 'z') + "\f").at(3), separator(ITEM_MAX)) << "at most 1535";
  EXPECT_EQ(work_.maxlen, ITEM_MAX);
}

TEST_F(ItemSplit, LongDisplayLinesBecomeContinuedPieces) {
  const std::string a1535(ITEM_MAX, 'a');
  EXPECT_EQ(split(work_, a1535), Items{text(a1535)});
  EXPECT_EQ(split(work_, a1535 + a1535), (Items{continued(a1535), text(a1535)}));
  EXPECT_EQ(split(work_, a1535 + a1535 + "tail"), (Items{continued(a1535), continued(a1535), text("tail")}));
  EXPECT_EQ(split(work_, a1535 + "bc\f" "d"), (Items{continued(a1535), text("bc"), separator(ITEM_MAX), text("d")}));
  EXPECT_EQ(split(work_, "x\f" + a1535 + "y"), (Items{text("x"), separator(ITEM_MAX), continued(a1535), text("y")}));
  // Cut after a marker: the sequence stays whole in the store, the marker in its piece.
  EXPECT_EQ(split(work_, std::string(1534, 'a') + "\x1B(s3Bz"),
            (Items{continued(std::string(1534, 'a') + "\xFF"), text("z")}));
}

// A long line may come in parts (the reader hands out a line of any length part by
// part): whatever the cuts, the items, the separator widths and the stored sequences
// are those of the whole line.
TEST_F(ItemSplit, LineInPartsGivesTheItemsOfTheWholeLine) {
  const std::string esc40 = "\x1B(s" + std::string(40, '1') + "B";
  const std::vector<std::string> lines = {
      std::string(5000, 'a'),
      std::string(ITEM_MAX, 'b') + "\f" + std::string(3 * ITEM_MAX, 'c') + "\f" "d",
      "x\f" + std::string(4000, 'e'),
      std::string(3 * ITEM_MAX, 'f') + "\f",
      // Long in bytes, short in display: the separator is as wide as the display.
      esc40 + esc40 + std::string(60, 'g') + "\f" + esc40 + "h\x1B",
      [&] {
        std::string s;
        for (int i = 0; i < 300; ++i) s += "\x1B&l" + std::to_string(i) + "O text \x1B" "E\xFF";
        return s + "\f" "end";
      }(),
      std::string(2 * ITEM_MAX, 'i') + "\x1B" + std::string(3000, 'j'),  // a sequence longer than a part
  };
  for (const size_t part : {size_t{1}, size_t{7}, size_t{1000}, size_t{4096}}) {
    for (const std::string &line : lines) {
      FillWork whole_work, part_work;
      init_queue();
      split(whole_work, "w");  // some history of separator widths
      const Items whole = split(whole_work, line);
      std::vector<std::string> whole_entries;
      for (std::string e; !dequeue(e).empty();) whole_entries.push_back(e);

      init_queue();
      split(part_work, "w");
      Items parts;
      size_t at = 0;
      for (; line.size() - at > part; at += part) {
        for (const ListItem &item : split_line_part(part_work, std::string_view(line).substr(at, part))) {
          EXPECT_EQ(item.text.data()[item.text.size()], '\0');
          parts.push_back({std::string(item.text), item.kind});
        }
      }
      for (Item &item : split(part_work, std::string_view(line).substr(at))) parts.push_back(std::move(item));
      std::vector<std::string> part_entries;
      for (std::string e; !dequeue(e).empty();) part_entries.push_back(e);

      EXPECT_EQ(parts, whole) << "parts of " << part << " bytes, line of " << line.size();
      EXPECT_EQ(part_entries, whole_entries) << "parts of " << part << " bytes";
      EXPECT_EQ(part_work.maxlen, whole_work.maxlen);
      EXPECT_EQ(split(part_work, "next\f")[1], split(whole_work, "next\f")[1]) << "the next line starts afresh";
    }
  }
}

// What the print job writes for a list: each text line with CR LF, each separator
// as a form feed; every print the same bytes.
std::string print_list(const Items &list) {
  PrintWork work;
  std::string out;
  for (const Item &item : list) {
    switch (assemble_print_line(work, item.text, item.kind)) {
      case PRINT_WAIT: break;
      case PRINT_LINE: out += work.line + "\r\n"; break;
      case PRINT_PAGE: out += "\f"; break;
    }
  }
  return out;
}

TEST_F(ItemSplit, ListPrintsAsTheReportHadIt) {
  const std::string long_line = std::string(1534, 'a') + "\x1B(s3B" + std::string(3000, 'b') + "\x1B" "E";
  const std::vector<std::string> report = {
      "\x1B" "EHello", "\f" "World", "\xC6\xCD table rule", long_line, "a\x1B" "b c\f" "d\f" "e",
  };
  Items list;
  for (const std::string &line : report) {
    for (Item &item : split(work_, line)) list.push_back(std::move(item));
  }
  ASSERT_EQ(list.size(), 11u);
  const std::string expected = "\x1B" "EHello\r\n" "\r\n" "\f" "World\r\n"
                               "\xC6\xCD table rule\r\n" + long_line + "\r\n"
                               "a\x1B" "bc\r\n" "\f" "d\f" "e\r\n";
  EXPECT_EQ(print_list(list), expected);
  EXPECT_EQ(print_list(list), expected) << "reprint";
}

}  // namespace
