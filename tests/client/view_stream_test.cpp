// The report stream's close reports a lost report: fclose fails after any failed
// write, whatever the report's size and wherever stdio's buffer stood at the end.
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "client/view_stream.h"

namespace {

TEST(ViewStream, CloseFailsAfterAFailedWriteAtEveryReportSize) {
  const std::string line = std::string(79, 'x') + '\n';
  // Every size up to a few stdio buffers, in lines of 80 bytes and in single bytes.
  for (int lines = 1; lines <= 400; ++lines) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    close(fds[0]);  // the viewer has gone
    FILE *report = view_stream_open(fds[1]);
    ASSERT_NE(report, nullptr);
    for (int i = 0; i < lines; ++i) std::fputs(line.c_str(), report);
    errno = 0;
    EXPECT_EQ(std::fclose(report), EOF) << lines << " lines";
    EXPECT_EQ(errno, EPIPE) << lines << " lines";
  }
  for (size_t bytes : {size_t{1}, size_t{4095}, size_t{4096}, size_t{8191}, size_t{8192}, size_t{8193},
                       size_t{16384}, size_t{65536}}) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    close(fds[0]);
    FILE *report = view_stream_open(fds[1]);
    ASSERT_NE(report, nullptr);
    for (size_t i = 0; i < bytes; ++i) std::fputc('y', report);
    EXPECT_EQ(std::fclose(report), EOF) << bytes << " bytes";
  }
}

TEST(ViewStream, CloseSucceedsWhenEveryByteWasRead) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  FILE *report = view_stream_open(fds[1]);
  ASSERT_NE(report, nullptr);
  std::fputs("one line\n", report);
  EXPECT_EQ(std::fclose(report), 0);
  char buf[16] = {};
  EXPECT_EQ(read(fds[0], buf, sizeof buf), 9);
  close(fds[0]);
}

}  // namespace
