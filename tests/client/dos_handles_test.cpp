// DosQueryHType, DosRead and DosSetPipeSize on real descriptors: what each kind of
// handle reports, reading to the end of a pipe, and a pipe that only ever grows.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "dos/doscalls.h"
#include "intake/intake_sources.h"

namespace {

TEST(DosHandles, EachKindOfHandleReportsItsType) {
  struct Case {
    const char *name;
    int fd;
    ULONG type;
  };
  // A socket is expected to report HANDTYPE_PIPE like a pipe.
  const Case cases[] = {
      {"pipe", open_source(SourceKind::Pipe, ""), HANDTYPE_PIPE},
      {"socket", open_source(SourceKind::Socket, ""), HANDTYPE_PIPE},
      {"regular file", open_source(SourceKind::File, ""), HANDTYPE_FILE},
      {"character device", open("/dev/null", O_RDONLY | O_CLOEXEC), HANDTYPE_DEVICE},
  };
  for (const Case &c : cases) {
    // Both outputs start at 99 so that a call which leaves them untouched fails the checks.
    ULONG type = 99, attr = 99;
    EXPECT_EQ(DosQueryHType(static_cast<HFILE>(c.fd), &type, &attr), ULONG(NO_ERROR)) << c.name;
    EXPECT_EQ(type, c.type) << c.name;
    EXPECT_EQ(attr, 0u) << c.name;
    close(c.fd);
  }
  ULONG type, attr;
  // Every case's descriptor was closed in the loop, so this number no longer names an open handle.
  EXPECT_EQ(DosQueryHType(cases[0].fd, &type, &attr), ULONG(ERROR_INVALID_HANDLE));  // closed by now
}

TEST(DosHandles, ReadGivesTheBytesThenZeroAtTheEnd) {
  const int fd = open_source(SourceKind::Pipe, "report line\n");
  char buf[64];
  ULONG got = 99;
  EXPECT_EQ(DosRead(fd, buf, sizeof buf, &got), ULONG(NO_ERROR));
  EXPECT_EQ(std::string(buf, got), "report line\n");
  // The second read finds the writer gone and gives 0 bytes with NO_ERROR, the end of input.
  EXPECT_EQ(DosRead(fd, buf, sizeof buf, &got), ULONG(NO_ERROR));
  EXPECT_EQ(got, 0u);
  close(fd);
  // After the close, the read fails and got is still set to 0.
  EXPECT_EQ(DosRead(fd, buf, sizeof buf, &got), ULONG(ERROR_INVALID_HANDLE));
  EXPECT_EQ(got, 0u);
}

TEST(DosHandles, APipeGrowsButNeverShrinks) {
  HFILE in, out;
  ASSERT_EQ(DosCreatePipe(&in, &out, 0), ULONG(NO_ERROR));
  EXPECT_EQ(DosSetPipeSize(in, 256 * 1024), ULONG(NO_ERROR));
  EXPECT_GE(fcntl(static_cast<int>(out), F_GETPIPE_SZ), 256 * 1024);
  // Asking either end for a smaller size succeeds yet leaves the pipe at its larger size.
  EXPECT_EQ(DosSetPipeSize(out, 4096), ULONG(NO_ERROR));
  EXPECT_GE(fcntl(static_cast<int>(in), F_GETPIPE_SZ), 256 * 1024);
  DosClose(in);
  DosClose(out);
  const int file = open_source(SourceKind::File, "");
  EXPECT_NE(DosSetPipeSize(file, 256 * 1024), ULONG(NO_ERROR));  // not a pipe
  close(file);
}

}  // namespace
