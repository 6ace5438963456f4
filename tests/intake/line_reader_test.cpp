// The line reader on real pipes, sockets and regular files: line ends, NUL, the
// 0x1A rules of each kind of input, lines longer than any read.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "intake/intake_sources.h"
#include "viewer/TextLineReader.h"

namespace {

using Lines = std::vector<std::string>;

// The lines of fd; with part_bytes, as the parts of each line joined again.
Lines read_lines(int fd, size_t part_bytes = SIZE_MAX) {
  Lines lines;
  line_reader_open(fd, part_bytes);
  std::string line;
  std::string_view part;
  for (bool goes_on; line_reader_next(part, &goes_on);) {
    line.append(part);
    if (goes_on) continue;
    lines.push_back(line);
    line.clear();
  }
  return lines;
}

Lines read_source(SourceKind kind, const std::string &bytes, size_t part_bytes = SIZE_MAX) {
  const int fd = open_source(kind, bytes);
  Lines lines = read_lines(fd, part_bytes);
  close(fd);
  return lines;
}

struct ReaderCase {
  const char *name;
  std::string bytes;
  Lines from_stream;  // pipe or socket
  Lines from_file;
};

std::vector<ReaderCase> reader_cases() {
  using namespace std::string_literals;
  return {
      {"empty", "", {}, {}},
      {"lf_ends_lines", "abc\n\nd\n", {"abc", "", "d"}, {"abc", "", "d"}},
      {"cr_before_lf_goes", "abc\r\nde\r\n", {"abc", "de"}, {"abc", "de"}},
      {"other_cr_stays", "a\rb\r\r\nc\r", {"a\rb\r", "c\r"}, {"a\rb\r", "c\r"}},
      {"last_line_without_lf", "abc\nde", {"abc", "de"}, {"abc", "de"}},
      {"nul_ends_the_text", "ab\0cd\r\n\0x\nef\0"s, {"ab", "", "ef"}, {"ab", "", "ef"}},
      {"eof_byte_mid_line", "abc\nde\x1A" "fg\nhi", {"abc", "de"}, {"abc", "de\x1A" "fg", "hi"}},
      {"eof_byte_after_lf", "abc\n\x1A", {"abc"}, {"abc"}},
      {"eof_byte_last", "abc\x1A", {"abc"}, {"abc"}},
      {"two_eof_bytes_last", "abc\x1A\x1A", {"abc"}, {"abc\x1A"}},
      {"eof_byte_first", "\x1A" "abc\n", {}, {"\x1A" "abc"}},
      {"eof_byte_behind_nul", "ab\0c\x1A" "d\n"s, {"ab"}, {"ab"}},
  };
}

class LineReader : public ::testing::TestWithParam<ReaderCase> {};

// Also with every line in parts of a byte or two: a part never ends inside a line
// end, and a NUL hides the rest of its line in later parts too.
TEST_P(LineReader, TextModeRulesOnEachKindOfInput) {
  const ReaderCase &c = GetParam();
  for (const size_t part : {SIZE_MAX, size_t{1}, size_t{2}}) {
    EXPECT_EQ(read_source(SourceKind::Pipe, c.bytes, part), c.from_stream) << "pipe, parts of " << part;
    EXPECT_EQ(read_source(SourceKind::Socket, c.bytes, part), c.from_stream) << "socket, parts of " << part;
    EXPECT_EQ(read_source(SourceKind::File, c.bytes, part), c.from_file) << "regular file, parts of " << part;
  }
}

INSTANTIATE_TEST_SUITE_P(Table, LineReader, ::testing::ValuesIn(reader_cases()),
                         [](const auto &info) { return std::string(info.param.name); });

// Lines of many lengths, one far longer than a single read, come out whole wherever
// the reads happen to cut them.
TEST(LineReaderLong, LinesLongerThanAnyReadStayWhole) {
  Lines expected;
  std::string bytes;
  for (int i = 0; bytes.size() < 600000; ++i) {
    std::string line(static_cast<size_t>((i * 7919) % 6000), static_cast<char>('a' + i % 26));
    if (i == 40) line.assign(300000, 'L');
    if (i == 41) line.assign(5000, 'M');
    bytes += line + (i % 2 ? "\r\n" : "\n");
    expected.push_back(line);
  }
  EXPECT_EQ(read_source(SourceKind::Pipe, bytes), expected) << "pipe";
  EXPECT_EQ(read_source(SourceKind::File, bytes), expected) << "regular file";
  EXPECT_EQ(read_source(SourceKind::Pipe, bytes, 4096), expected) << "pipe, in parts";
}

TEST(LineReaderErrors, ReadErrorEndsTheInput) {
  const int dir = open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(dir, 0);
  EXPECT_EQ(read_lines(dir), Lines{});
  close(dir);
}

}  // namespace
