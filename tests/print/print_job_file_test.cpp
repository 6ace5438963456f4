// The print job end to end to a file, with no scheduler: from the report on standard
// input through the reader thread and the list to the file's bytes; reprints, the
// messages that the job shows, failures and a report of more than 32,767 items.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <optional>

#include "print/print_job_cases.h"
#include "print/print_job_window.h"
#include "scratch_dir.h"
#include "write_faults.h"

namespace {

TEST_F(PrintJob, FilesGetTheReportByteForByteOnEveryPrint) {
  ScratchDir dir;
  const std::string file = dir.file("report.prn");
  for (const PrintJobCase &c : print_job_cases()) {
    SCOPED_TRACE(c.name);
    read_report(c.report);
    for (int round = 1; round <= 2; ++round) {
      SCOPED_TRACE(round == 1 ? "first print" : "reprint");
      write_file(file, "what an earlier job left");
      print(0, file);
      EXPECT_EQ(read_file(file), c.printed);
      expect_shown(kPrintedMessage);
    }
  }
}

TEST_F(PrintJob, AnEmptyReportShowsNothingAndOpensNothing) {
  ScratchDir dir;
  read_report("");
  ASSERT_EQ(item_count(), 0);
  print(0, dir.file("report.prn"));
  expect_nothing_shown();
  EXPECT_FALSE(std::filesystem::exists(dir.file("report.prn")));
}

// A file that cannot be opened: the failure message, and the escape store stays
// whole, so that a later print still restores every sequence.
TEST_F(PrintJob, AnUnwritableFileShowsTheFailureAndALaterPrintStillRestoresEverySequence) {
  ScratchDir dir;
  const PrintJobCase sequences = print_job_cases()[1];
  read_report(sequences.report);
  const std::pair<std::string, std::string> bad_ones[] = {
      {dir.file("no/such/dir/report.prn"), "no such file or directory"},
      {dir.path(), "it is a directory"},
      {"", "no such file or directory"},
  };
  for (const auto &[bad, why] : bad_ones) {
    SCOPED_TRACE(bad);
    print(0, bad);
    expect_failure("cannot open '" + bad + "': " + why);
  }
  print(0, dir.file("report.prn"));
  EXPECT_EQ(read_file(dir.file("report.prn")), sequences.printed);
}

// Item counts and indexes beyond 16 bits: every item is printed, in order.
TEST_F(PrintJob, AReportOfMoreThan32767ItemsPrintsCompletely) {
  ScratchDir dir;
  std::string report, printed;
  for (int i = 0; i < 40000; ++i) {
    const std::string line = "\x1b" "E" + std::to_string(i);
    report += line + "\n";
    printed += line + "\r\n";
  }
  read_report(report);
  ASSERT_EQ(item_count(), 40000);
  print(0, dir.file("report.prn"));
  EXPECT_TRUE(same_bytes(read_file(dir.file("report.prn")), printed));
  expect_shown(kPrintedMessage);
}

// A report of about 850 KB, more than the channel sends at once, with a sequence of
// its own on every line; and what printing it delivers.
std::string large_report(std::string *printed = nullptr) {
  std::string report;
  for (int i = 0; i < 12000; ++i) {
    const std::string line = "\x1b(s" + std::to_string(i) + "B" + std::string(60, '.');
    report += line + "\n";
    if (printed) *printed += line + "\r\n";
  }
  return report;
}

// Destinations that fail part-way: the box says which and why, and the destination
// keeps nothing of the job: an existing file its old content, a new file never
// appears. (A limit on file sizes must not kill the viewer either.) A later print
// still restores every sequence in its place.
TEST_F(PrintJob, AWriteFailurePartWayShowsWhyAndLeavesNoPartialFile) {
  ScratchDir dir;
  std::string printed;
  read_report(large_report(&printed));
  struct Case {
    const char *name;
    std::string dest;
    const char *old_content;  // null: a new file
    rlim_t size_limit;        // 0: none
    std::string why;
  };
  const Case cases[] = {
      {"file size limit, new file", dir.file("new.prn"), nullptr, 64 * 1024, "file too large"},
      {"file size limit, existing file", dir.file("old.prn"), "the old report\n", 64 * 1024, "file too large"},
      {"device without room", "/dev/full", nullptr, 0, "disk full"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    if (c.old_content) write_file(c.dest, c.old_content);
    {
      std::optional<FileSizeLimit> limit;
      if (c.size_limit) limit.emplace(c.size_limit);
      print(0, c.dest);
    }
    expect_failure("cannot write to '" + c.dest + "': " + c.why);
    if (c.old_content) {
      EXPECT_EQ(read_file(c.dest), c.old_content);
    } else if (c.dest != "/dev/full") {
      EXPECT_FALSE(std::filesystem::exists(c.dest));
    }
  }
  const auto left = std::distance(std::filesystem::directory_iterator(dir.path()), {});
  EXPECT_EQ(left, 1) << "something besides the old file was left in the directory";

  ScratchDir good;
  print(0, good.file("report.prn"));
  expect_shown(kPrintedMessage);
  EXPECT_TRUE(same_bytes(read_file(good.file("report.prn")), printed));
}

// A destination that does not fit the destination buffer is not cut to another name
// that then gets the report: the job fails.
TEST_F(PrintJob, ADestinationTooLongToKeepFailsInsteadOfPrintingElsewhere) {
  ScratchDir dir;
  const std::string sub = dir.file(std::string(100, 's'));
  std::filesystem::create_directory(sub);
  const std::string dest = sub + "/" + std::string(298 - sub.size(), 'r');
  ASSERT_EQ(dest.size(), 299u);  // with its '-', a 300-byte argument
  read_report(print_job_cases()[0].report);
  print_as_commanded({"-" + dest, "Weekly"});
  expect_failure("the destination's name is longer than 259 bytes");
  EXPECT_TRUE(std::filesystem::is_empty(sub)) << "the report went to the name cut to 259 bytes";
}

}  // namespace
