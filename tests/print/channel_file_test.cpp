// The output channel to a device or file: the exact bytes of each write, an existing
// file replaced with what it keeps, the discarding device, a FIFO, and destinations
// that cannot be opened.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "viewer/ViewOut.h"
#include "print/channel_cases.h"
#include "scratch_dir.h"
#include "watchdog.h"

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

// A file is replaced only once the whole job is there, but what its users rely on
// stays: its mode and owner, a symbolic link to it, and other hard links to it (which
// see the report too). A link to a file not there yet makes that file.
TEST(ChannelToFile, AReplacedFileKeepsItsModeAndLinks) {
  namespace fs = std::filesystem;
  ScratchDir dir;
  const ChannelCase job = channel_cases().front();
  auto print_to = [&](const std::string &path) {
    ASSERT_EQ(out_open(0, path.c_str(), "title"), 1);
    write_case(job);
    ASSERT_EQ(out_close(), 1) << out_error();
  };

  write_file(dir.file("private.prn"), "old");
  chmod(dir.file("private.prn").c_str(), 0640);
  const bool root = geteuid() == 0;  // only root can give a file away
  if (root) {
    ASSERT_EQ(chown(dir.file("private.prn").c_str(), 4321, 4321), 0);
  }
  print_to(dir.file("private.prn"));
  EXPECT_EQ(read_file(dir.file("private.prn")), job.expected);
  EXPECT_EQ(fs::status(dir.file("private.prn")).permissions(), fs::perms(0640));
  struct stat st {};
  stat(dir.file("private.prn").c_str(), &st);
  if (root) {
    EXPECT_EQ(st.st_uid, 4321u);
  }

  write_file(dir.file("target.prn"), "old");
  fs::create_symlink("target.prn", dir.file("link.prn"));
  print_to(dir.file("link.prn"));
  EXPECT_TRUE(fs::is_symlink(dir.file("link.prn")));
  EXPECT_EQ(read_file(dir.file("target.prn")), job.expected);

  write_file(dir.file("one.prn"), "old");
  fs::create_hard_link(dir.file("one.prn"), dir.file("two.prn"));
  print_to(dir.file("one.prn"));
  EXPECT_EQ(read_file(dir.file("two.prn")), job.expected);

  fs::create_symlink("later.prn", dir.file("dangling.prn"));
  print_to(dir.file("dangling.prn"));
  EXPECT_EQ(read_file(dir.file("later.prn")), job.expected);
}

// A FIFO gets the bytes when a program reads from it; without one the open gives up
// after a short wait instead of holding the print job for good.
TEST(ChannelToDevice, AFifoGetsTheBytesOnlyWhenSomethingReadsIt) {
  ScratchDir dir;
  const std::string fifo = dir.file("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  Watchdog dog(std::chrono::seconds(60), "printing to a FIFO");

  std::string got;
  std::thread reader([&] {
    const int fd = open(fifo.c_str(), O_RDONLY);
    char buf[4096];
    for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) got.append(buf, static_cast<size_t>(n));
    close(fd);
  });
  ASSERT_EQ(out_open(0, fifo.c_str(), "title"), 1);
  write_case(channel_cases().front());
  EXPECT_EQ(out_close(), 1) << out_error();
  reader.join();
  EXPECT_EQ(got, channel_cases().front().expected);

  EXPECT_EQ(out_open(0, fifo.c_str(), "title"), 0);
  EXPECT_STREQ(out_error(), ("cannot open '" + fifo + "': nothing is reading from it").c_str());
}

}  // namespace
