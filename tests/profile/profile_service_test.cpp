// The profile service on real files: the text it writes, what it keeps of a file it
// rewrites, how it reads numbers, which files it refuses, and that a failed write
// leaves the old file whole.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>

#include <gtest/gtest.h>

#include "pm/pmprf.h"
#include "pm/pmwin.h"
#include "scratch_dir.h"

namespace {

class ProfileService : public ::testing::Test {
 protected:
  void SetUp() override { hab_ = WinInitialize(0); }
  void TearDown() override { WinTerminate(hab_); }

  HAB hab_ = 0;
  ScratchDir dir_;
};

// A missing file is no error: the open succeeds, a query returns the caller's default, and nothing
// touches the disk until the handle is closed.
TEST_F(ProfileService, MissingFileIsCreatedOnCloseAndValuesReadBack) {
  const std::string path = dir_.file("Pelorin.ini");
  HINI hini = PrfOpenProfile(hab_, path.c_str());
  ASSERT_NE(hini, 0u);
  EXPECT_EQ(PrfQueryProfileInt(hini, "Pelorin", "Xposition", -1), -1);
  EXPECT_FALSE(std::filesystem::exists(path)) << "created before close";
  ASSERT_TRUE(PrfCloseProfile(hini));
  // Closing a profile that was only read still writes it, so the missing file now exists, empty.
  EXPECT_EQ(read_file(path), "");

  hini = PrfOpenProfile(hab_, path.c_str());
  ASSERT_NE(hini, 0u);
  EXPECT_TRUE(PrfWriteProfileString(hini, "Pelorin", "Xposition", "120"));
  EXPECT_TRUE(PrfWriteProfileString(hini, "Pelorin", "Yposition", "-8"));
  ASSERT_TRUE(PrfCloseProfile(hini));
  // Keys come out in the order they were first written, under one header, with nothing after the
  // last line; the signed "-8" is stored as written text.
  EXPECT_EQ(read_file(path), "[Pelorin]\nXposition=120\nYposition=-8\n");

  hini = PrfOpenProfile(hab_, path.c_str());
  ASSERT_NE(hini, 0u);
  EXPECT_EQ(PrfQueryProfileInt(hini, "Pelorin", "Xposition", -1), 120);
  EXPECT_EQ(PrfQueryProfileInt(hini, "Pelorin", "Yposition", -1), -8);
  EXPECT_TRUE(PrfCloseProfile(hini));
}

TEST_F(ProfileService, RewriteKeepsOtherApplicationsKeysAndPermissions) {
  const std::string path = dir_.file("Pelorin.ini");
  write_file(path,
             "[Other]\nColour=blue\nWidth= 7 \n\n"
             "[Gone]\nOnly=1\n\n"
             "[Pelorin]\nXposition=1\nFont=8.Courier\n");
  // An unusual mode that must survive the rewrite; it is checked once the new content is in place.
  chmod(path.c_str(), 0640);

  HINI hini = PrfOpenProfile(hab_, path.c_str());
  ASSERT_NE(hini, 0u);
  EXPECT_TRUE(PrfWriteProfileString(hini, "Pelorin", "Xposition", "300"));
  EXPECT_TRUE(PrfWriteProfileString(hini, "Pelorin", "Ysize", "400"));
  // A null value deletes the key; Font goes while Xposition keeps its place and the new Ysize
  // follows it.
  EXPECT_TRUE(PrfWriteProfileString(hini, "Pelorin", "Font", nullptr));
  // Deleting the last key of an application drops its header and the blank line that followed it.
  EXPECT_TRUE(PrfWriteProfileString(hini, "Gone", "Only", nullptr));
  // Deleting from an application that does not exist still reports success.
  EXPECT_TRUE(PrfWriteProfileString(hini, "Nowhere", "Absent", nullptr));
  ASSERT_TRUE(PrfCloseProfile(hini));

  // Untouched lines are kept as they were, including the spaces around the value of Width.
  EXPECT_EQ(read_file(path),
            "[Other]\nColour=blue\nWidth= 7 \n\n"
            "[Pelorin]\nXposition=300\nYsize=400\n");
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  // Only the profile is left in the directory, so whatever the rewrite used on the side is gone.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path()), {}), 1) << "temporary file left";
}

TEST_F(ProfileService, QueryIntReadsLeadingDecimalNumber) {
  struct Case {
    const char *text;
    LONG expected;
  } cases[] = {
      {"123", 123},         {"-45", -45},           {"+7", 7},
      {" \t12px", 12},      {"abc", 0},             {"", 0},
      {"- 3", 0},           {"2147483647", INT_MAX}, {"99999999999", INT_MAX},
      {"-2147483648", INT_MIN}, {"-99999999999", INT_MIN},
  };
  // Case i becomes key k<i> under one application, so case 0 is the line k0=123.
  std::string text = "[T]\n";
  for (size_t i = 0; i < std::size(cases); ++i) text += "k" + std::to_string(i) + "=" + cases[i].text + "\n";
  const std::string path = dir_.file("numbers.ini");
  write_file(path, text);

  HINI hini = PrfOpenProfile(hab_, path.c_str());
  ASSERT_NE(hini, 0u);
  // Leading blanks are skipped, a sign must touch the digits, and reading stops at the first
  // non-digit: " \t12px" gives 12 and "- 3" gives 0. Values beyond the LONG range clamp:
  // "99999999999" gives INT_MAX.
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(PrfQueryProfileInt(hini, "T", ("k" + std::to_string(i)).c_str(), -1), cases[i].expected)
        << '"' << cases[i].text << '"';
  // A missing key or a missing application both give back the default.
  EXPECT_EQ(PrfQueryProfileInt(hini, "T", "missing", -1), -1);
  EXPECT_EQ(PrfQueryProfileInt(hini, "Missing", "k0", 55), 55);
  EXPECT_EQ(WinGetLastError(hab_), PMERR_OK) << "an absent key is no error";
  EXPECT_TRUE(PrfCloseProfile(hini));
}

TEST_F(ProfileService, RefusesWhatTheFileCannotHoldAndStaleHandles) {
  const std::string path = dir_.file("Pelorin.ini");
  HINI hini = PrfOpenProfile(hab_, path.c_str());
  ASSERT_NE(hini, 0u);
  struct Case {
    const char *app, *key, *value;
  } refused[] = {
      {"Pel\norin", "Xsize", "1"}, {"Pelorin", "X=size", "1"}, {"Pelorin", "[Xsize", "1"},
      {"Pelorin", "Xsize", "1\n[Other]"}, {"Pelorin", "", "1"}, {"", "Xsize", "1"}, {nullptr, "Xsize", "1"},
  };
  // Each refused write carries text the line format could not hold: a newline in an application or
  // value, an '=' in a key, a key starting with '[', an empty or null name. Every one fails with
  // PMERR_INVALID_PARAMETER.
  for (const Case &c : refused) {
    EXPECT_FALSE(PrfWriteProfileString(hini, c.app, c.key, c.value)) << (c.key ? c.key : "(null)");
    EXPECT_EQ(WinGetLastError(hab_), PMERR_INVALID_PARAMETER);
  }
  ASSERT_TRUE(PrfCloseProfile(hini));
  // None of the refused writes reached the file, so closing leaves it empty.
  EXPECT_EQ(read_file(path), "");

  // Once closed, the handle is as invalid as 0: close and write fail, and the query returns its
  // default 9, each setting PMERR_INVALID_HINI.
  for (HINI stale : {hini, HINI(0)}) {
    EXPECT_FALSE(PrfCloseProfile(stale));
    EXPECT_EQ(WinGetLastError(hab_), PMERR_INVALID_HINI);
    EXPECT_FALSE(PrfWriteProfileString(stale, "Pelorin", "Xsize", "1"));
    EXPECT_EQ(WinGetLastError(hab_), PMERR_INVALID_HINI);
    EXPECT_EQ(PrfQueryProfileInt(stale, "Pelorin", "Xsize", 9), 9);
    EXPECT_EQ(WinGetLastError(hab_), PMERR_INVALID_HINI);
  }
}

TEST_F(ProfileService, UnusableFileFailsTheOpen) {
  std::filesystem::create_directory(dir_.file("Pelorin.ini"));
  write_file(dir_.file("plain"), "");
  mkfifo(dir_.file("fifo.ini").c_str(), 0600);
  // Four paths that cannot be a profile: a missing parent, a directory, a parent that is a regular
  // file, and a FIFO.
  for (const std::string &path : {dir_.file("no-such-dir/Pelorin.ini"), dir_.file("Pelorin.ini"),
                                  dir_.file("plain/Pelorin.ini"), dir_.file("fifo.ini")}) {
    EXPECT_EQ(PrfOpenProfile(hab_, path.c_str()), 0u) << path;
    EXPECT_EQ(WinGetLastError(hab_), PMERR_INI_FILE) << path;
  }
}

// A profile holds settings: a file beyond 1 MiB is refused and left exactly as it
// was, never rewritten.
TEST_F(ProfileService, FileLargerThanTheLimitIsRefusedAndKept) {
  const std::string path = dir_.file("Pelorin.ini");
  const std::string head = "[Pelorin]\nXposition=100\n";
  // Each padding line is 64 bytes: 4 for "pad=", 59 x's and the newline.
  const std::string line = "pad=" + std::string(59, 'x') + "\n";
  // Exactly 1 MiB is accepted, one byte more is refused, and 8 MiB checks a file far over the
  // limit.
  for (size_t size : {size_t{1} << 20, (size_t{1} << 20) + 1, size_t{8} << 20}) {
    SCOPED_TRACE(size);
    std::string text = head;
    while (text.size() < size) text += line;
    // The last padding line is cut so the file is exactly size bytes.
    text.resize(size);
    write_file(path, text);
    HINI hini = PrfOpenProfile(hab_, path.c_str());
    const bool within = size <= (size_t{1} << 20);
    EXPECT_EQ(hini != 0, within);
    if (hini) {
      EXPECT_EQ(PrfQueryProfileInt(hini, "Pelorin", "Xposition", -1), 100);
      EXPECT_TRUE(PrfCloseProfile(hini));
    } else {
      EXPECT_EQ(WinGetLastError(hab_), PMERR_INI_FILE);
    }
    // Compared with == rather than EXPECT_EQ so that a failure does not print megabytes of text.
    EXPECT_TRUE(read_file(path) == text) << "the file was changed";
  }
}

// Keys and applications are found by name however the file orders them, also after
// keys were deleted from between others.
TEST_F(ProfileService, RepeatedSectionsMergeAndDeletedKeysLeaveTheOthersFound) {
  const std::string path = dir_.file("Pelorin.ini");
  // Application A appears twice, with B between; both A sections are read as one application.
  write_file(path, "[A]\nk=1\nj=2\n[B]\nk=5\n[A]\nk=3\ni=4\n");
  HINI hini = PrfOpenProfile(hab_, path.c_str());
  ASSERT_NE(hini, 0u);
  // The later k=3 wins over the earlier k=1.
  EXPECT_EQ(PrfQueryProfileInt(hini, "A", "k", -1), 3);
  EXPECT_TRUE(PrfWriteProfileString(hini, "A", "k", nullptr));
  EXPECT_EQ(PrfQueryProfileInt(hini, "A", "k", -1), -1);
  EXPECT_EQ(PrfQueryProfileInt(hini, "A", "j", -1), 2);
  EXPECT_EQ(PrfQueryProfileInt(hini, "A", "i", -1), 4);
  EXPECT_TRUE(PrfWriteProfileString(hini, "A", "i", "6"));
  EXPECT_TRUE(PrfWriteProfileString(hini, "A", "j", nullptr));
  EXPECT_TRUE(PrfWriteProfileString(hini, "A", "i", nullptr));
  EXPECT_EQ(PrfQueryProfileInt(hini, "B", "k", -1), 5) << "the application behind the deleted one";
  EXPECT_TRUE(PrfWriteProfileString(hini, "A", "k", "7"));
  ASSERT_TRUE(PrfCloseProfile(hini));
  // After every key of A was deleted and k written again, [A] comes out after [B], with a blank
  // line between applications.
  EXPECT_EQ(read_file(path), "[B]\nk=5\n\n[A]\nk=7\n");
}

// Permissions do not bind root, so the check runs in a child that drops to an
// unprivileged user when the test runs as root.
TEST_F(ProfileService, FileOrDirectoryWithoutWritePermissionFailsTheOpen) {
  const std::string locked_dir = dir_.file("locked");
  std::filesystem::create_directory(locked_dir);
  const std::string read_only_file = dir_.file("read-only.ini");
  write_file(read_only_file, "[Pelorin]\nXsize=1\n");
  const std::string unreadable_file = dir_.file("unreadable.ini");
  write_file(unreadable_file, "[Pelorin]\nXsize=1\n");
  // The scratch directory is opened to everyone so that the dropped user in the child can create
  // allowed.ini there.
  chmod(dir_.path().c_str(), 0777);
  chmod(locked_dir.c_str(), 0555);
  chmod(read_only_file.c_str(), 0444);
  // 0222 gives write but no read, so this file cannot be read back.
  chmod(unreadable_file.c_str(), 0222);

  // The privileges are dropped in a forked child so that the test process keeps its own user.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Exit code 2 when the drop to uid and gid 65534 fails, so a root run cannot pass without the
    // permission checks taking effect.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
    // The control: the same user may create a profile in the open scratch directory.
    if (PrfOpenProfile(0, (dir_.path() + "/allowed.ini").c_str()) == 0) _exit(3);
    const std::string in_locked = locked_dir + "/Pelorin.ini";
    bool all_refused = PrfOpenProfile(0, in_locked.c_str()) == 0 &&
                       PrfOpenProfile(0, read_only_file.c_str()) == 0 &&
                       PrfOpenProfile(0, unreadable_file.c_str()) == 0;
    // _exit leaves the child without running exit handlers or flushing stdio buffers inherited
    // from the parent.
    _exit(all_refused ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  // Each exit code points at one failure, as listed in the message.
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: an open succeeded; 2: could not drop privileges; 3: the control open failed";
}

// The new content cannot be written whole (the file size limit stops it): close
// fails, and the old file is still there, unchanged, with no temporary file beside it.
TEST_F(ProfileService, FailedWriteLeavesTheOldFileIntact) {
  const std::string path = dir_.file("Pelorin.ini");
  const std::string old_text = "[Pelorin]\nXposition=10\nYposition=20\nXsize=300\nYsize=200\n";
  write_file(path, old_text);

  HINI hini = PrfOpenProfile(hab_, path.c_str());
  ASSERT_NE(hini, 0u);
  // A 4096-byte value makes the new content larger than the 1024-byte limit set below, while the
  // old text fits under it.
  ASSERT_TRUE(PrfWriteProfileString(hini, "Pelorin", "Note", std::string(4096, 'n').c_str()));

  struct rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  struct rlimit small = saved;
  small.rlim_cur = 1024;
  // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
  // process.
  auto old_handler = signal(SIGXFSZ, SIG_IGN);
  // The limit is set only after the open and the write, so only the write done by close runs into
  // it.
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  BOOL closed = PrfCloseProfile(hini);
  // Limit and handler are put back at once, before any assertion could leave them in place.
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, old_handler);

  EXPECT_FALSE(closed);
  EXPECT_EQ(WinGetLastError(hab_), PMERR_INI_FILE);
  EXPECT_EQ(read_file(path), old_text);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path()), {}), 1) << "temporary file left";
}

}  // namespace
