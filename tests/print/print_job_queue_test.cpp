// The print job end to end to the private scheduler: the report as one raw job of a
// queue, "PRN" to the default queue, and queues or a scheduler that cannot be used.
#include <gtest/gtest.h>
#include <stdlib.h>

#include "print/print_job_cases.h"
#include "print/print_job_window.h"
#include "print/private_cups.h"
#include "scratch_dir.h"

namespace {

using private_cups::kDefaultQueue;
using private_cups::kOtherQueue;

class PrintJobToQueue : public PrintJob {
 protected:
  void SetUp() override {
    private_cups::use();
    PrintJob::SetUp();
  }
};

TEST_F(PrintJobToQueue, QueuesGetTheReportByteForByteOnEveryPrint) {
  for (const PrintJobCase &c : print_job_cases()) {
    SCOPED_TRACE(c.name);
    read_report(c.report);
    for (int round = 1; round <= 2; ++round) {
      SCOPED_TRACE(round == 1 ? "first print" : "reprint");
      write_file(private_cups::output_file(kOtherQueue), "what an earlier job left");
      print(1, kOtherQueue);
      private_cups::Job job{};
      EXPECT_EQ(private_cups::printed_bytes(kOtherQueue, &job), c.printed);
      EXPECT_EQ(job.title, "Print job test ");
      expect_shown(kPrintedMessage);
    }
  }
}

TEST_F(PrintJobToQueue, PrinterDeviceReachesTheDefaultQueue) {
  const PrintJobCase example = print_job_cases()[0];
  read_report(example.report);
  write_file(private_cups::output_file(kDefaultQueue), "what an earlier job left");
  print(0, "PRN");
  EXPECT_EQ(private_cups::printed_bytes(kDefaultQueue), example.printed);
  expect_shown(kPrintedMessage);
}

// A queue that cannot be used shows the failure message, creates no job and leaves
// the escape store whole: the next print restores every sequence.
TEST_F(PrintJobToQueue, AnUnknownQueueOrUnreachableSchedulerShowsTheFailureAndALaterPrintStillRestoresEverySequence) {
  ScratchDir dir;
  const PrintJobCase sequences = print_job_cases()[1];
  read_report(sequences.report);
  const size_t jobs_before = private_cups::all_jobs().size();

  print(1, "nosuchqueue");
  expect_shown(kPrintFailedMessage);

  // The job thread is new, so libcups reads CUPS_SERVER afresh there.
  const std::string own_server = getenv("CUPS_SERVER");
  setenv("CUPS_SERVER", dir.file("nobody-listens.sock").c_str(), 1);
  for (const char *dest : {kOtherQueue, "PRN"}) {
    SCOPED_TRACE(dest);
    print(dest == std::string("PRN") ? 0 : 1, dest);
    expect_shown(kPrintFailedMessage);
  }
  setenv("CUPS_SERVER", own_server.c_str(), 1);
  EXPECT_EQ(private_cups::all_jobs().size(), jobs_before);

  print(1, kOtherQueue);
  EXPECT_EQ(private_cups::printed_bytes(kOtherQueue), sequences.printed);
}

}  // namespace
