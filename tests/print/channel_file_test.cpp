// The output channel to a device or file: the exact bytes of each write, an existing
// file replaced, the discarding device, and destinations that cannot be opened.
#include <gtest/gtest.h>

#include <filesystem>

#include "viewer/ViewOut.h"
#include "print/channel_cases.h"
#include "scratch_dir.h"

namespace {

class ChannelToFile : public testing::TestWithParam<ChannelCase> {};

TEST_P(ChannelToFile, DeliversExactlyTheBytesAndReplacesTheFile) {
  ScratchDir dir;
  std::string path = dir.file("report.prn");
  write_file(path, "old content, longer than some of the jobs, that must be gone\n");

  ASSERT_EQ(out_open(0, path.c_str(), "title"), 1);
  write_case(GetParam());
  out_close();

  EXPECT_EQ(read_file(path), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ChannelToFile, testing::ValuesIn(channel_cases()), channel_case_id);

TEST(ChannelToFileFailures, UnopenablePathGivesZero) {
  ScratchDir dir;
  write_file(dir.file("plain"), "x");
  for (std::string path : {dir.file("missing/report.prn"), dir.path(), dir.file("plain/report.prn"),
                           std::string()}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(out_open(0, path.c_str(), "title"), 0);
  }
}

// NUL in any spelling discards; names that only resemble a printer device are files.
TEST(ChannelToDevice, NulDiscardsAndOtherNamesAreFiles) {
  ScratchDir dir;
  std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  const char *discarding[] = {"NUL", "nul:", "Nul"};
  const char *files[] = {"LPT0", "lpt10", "PRN.txt", "PRN::", "COM1"};
  for (const char *name : discarding) {
    SCOPED_TRACE(name);
    ASSERT_EQ(out_open(0, name, "title"), 1);
    write_case(channel_cases().front());
    out_close();
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << "NUL became a file";
  for (const char *name : files) {
    SCOPED_TRACE(name);
    ASSERT_EQ(out_open(0, name, "title"), 1);
    write_case(channel_cases().front());
    out_close();
    EXPECT_EQ(read_file(dir.file(name)), channel_cases().front().expected);
  }
  std::filesystem::current_path(previous);
}

}  // namespace
