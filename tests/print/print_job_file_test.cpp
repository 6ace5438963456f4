// The print job end to end to a file, with no scheduler: from the report on standard
// input through the reader thread and the list to the file's bytes; reprints, the
// messages that the job shows, failures and a report of more than 32,767 items.
#include <gtest/gtest.h>

#include "print/print_job_cases.h"
#include "print/print_job_window.h"
#include "scratch_dir.h"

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
  for (const std::string &bad : {dir.file("no/such/dir/report.prn"), dir.path(), std::string("")}) {
    SCOPED_TRACE(bad);
    print(0, bad);
    expect_shown(kPrintFailedMessage);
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

}  // namespace
