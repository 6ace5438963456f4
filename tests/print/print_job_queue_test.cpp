// The print job end to end to the private scheduler: the report as one raw job of a
// queue, "PRN" to the default queue, queues or a scheduler that cannot be used, and a
// scheduler that dies or stalls while the job's data arrive.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "print/print_job_cases.h"
#include "print/print_job_window.h"
#include "print/private_cups.h"
#include "scratch_dir.h"
#include "watchdog.h"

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
  expect_failure("queue 'nosuchqueue' does not exist on the default scheduler");

  // The job thread is new, so libcups reads CUPS_SERVER afresh there.
  const std::string own_server = getenv("CUPS_SERVER");
  const std::string nobody = dir.file("nobody-listens.sock");
  setenv("CUPS_SERVER", nobody.c_str(), 1);
  print(1, kOtherQueue);
  expect_failure("queue 'raw2': cannot reach " + nobody);
  print(0, "PRN");
  expect_failure("PRN: cannot reach " + nobody);
  setenv("CUPS_SERVER", own_server.c_str(), 1);
  EXPECT_EQ(private_cups::all_jobs().size(), jobs_before);

  print(1, kOtherQueue);
  EXPECT_EQ(private_cups::printed_bytes(kOtherQueue), sequences.printed);
}

// The scheduler killed, or stopped for longer than the spooler waits, while the job's
// data arrive: the job fails and says why, and the scheduler never makes a job of the
// part that it got, not even once it runs again.
TEST_F(PrintJobToQueue, ASchedulerKilledOrStalledPartWayFailsTheJobAndPrintsNothingOfIt) {
  std::string report;
  for (int i = 0; report.size() < (16u << 20); ++i) report += "line " + std::to_string(i) + std::string(70, '-') + "\n";
  read_report(report, SourceKind::File);
  struct Case {
    const char *name;
    int sig;
    const char *why;
  };
  const Case cases[] = {
      {"killed", SIGKILL, "the connection to the scheduler was lost"},
      {"stalled", SIGSTOP, "the scheduler stopped answering"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    private_cups::OwnScheduler scheduler(dir.path());
    ASSERT_TRUE(scheduler.started());
    write_file(scheduler.output_file(kOtherQueue), "before");
    std::atomic<bool> job_ended{false};
    std::thread interrupter([&] {
      Watchdog dog(std::chrono::seconds(60), "the job's data reaching the scheduler");
      while (!scheduler.receiving()) std::this_thread::sleep_for(std::chrono::microseconds(200));
      scheduler.signal(c.sig);
      if (c.sig != SIGSTOP) return;
      while (!job_ended) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      scheduler.signal(SIGCONT);
    });
    print(1, std::string(kOtherQueue) + "@" + scheduler.socket());
    job_ended = true;
    interrupter.join();
    expect_failure("queue '" + std::string(kOtherQueue) + "' on " + scheduler.socket() + ": " + c.why);
    if (c.sig == SIGSTOP) {
      Watchdog dog(std::chrono::seconds(30), "the continued scheduler");
      // It reads what was sent, then the end of the connection, and drops the request.
      while (scheduler.receiving()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      EXPECT_TRUE(scheduler.jobs().empty());
    }
    EXPECT_EQ(read_file(scheduler.output_file(kOtherQueue)), "before");
  }
}

// Chosen pages and copies go to a queue as one job with the same bytes as to a file.
TEST_F(PrintJobToQueue, ChosenPagesAndCopiesAreOneJobOfExactlyTheirBytes) {
  read_report("\x1b" "E\x1b&l1OTitle\n" "\fsecond\n" "\fthird\n" "\ffourth\n");
  const size_t jobs_before = private_cups::all_jobs().size();
  print_to(1, kOtherQueue, PrintChoice{{{2, 3}}, 4, true, 2});
  const std::string copy = "\x1b" "E\x1b&l1O" "second\r\n\r\n\f" "third\r\n\r\n\f";
  EXPECT_EQ(private_cups::printed_bytes(kOtherQueue), copy + copy);
  EXPECT_EQ(private_cups::all_jobs().size(), jobs_before + 1);
  expect_shown(kPrintedMessage);
}

}  // namespace
