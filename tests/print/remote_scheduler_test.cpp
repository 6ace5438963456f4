// Printing to a queue of another scheduler: the viewer's print job, pointed at the
// fixture's scheduler, sends the report to a second private scheduler that shares its
// queues on 127.0.0.1, named as queue@host:port or by the queue's ipp:// or ipps://
// address; a scheduler that cannot be reached and addresses that name no queue fail
// with a detail that says so.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "print/print_job_cases.h"
#include "print/print_job_window.h"
#include "print/private_cups.h"
#include "scratch_dir.h"
#include "watchdog.h"

namespace {

using private_cups::kDefaultQueue;

class PrintToRemoteScheduler : public PrintJob {
 protected:
  void SetUp() override {
    private_cups::use();
    PrintJob::SetUp();
  }
};

TEST_F(PrintToRemoteScheduler, TheReportArrivesExactlyByNameAndByAddress) {
  private_cups::OwnScheduler remote({}, PrivateScheduler::Listen::AlsoLoopbackTcp);
  ASSERT_TRUE(remote.started());
  const std::string host = remote.tcp_address();
  // Larger than one send chunk, with every byte value a line can hold.
  std::string big_report, big_printed;
  for (int i = 0; big_report.size() < (1u << 20); ++i) {
    std::string line = std::to_string(i) + " ";
    for (int c = 0x20; c < 0x100; ++c) line += static_cast<char>(c);
    big_report += line + "\n";
    big_printed += line + "\r\n";
  }
  std::vector<PrintJobCase> cases = print_job_cases();
  cases.push_back({"a report larger than a send chunk", big_report, big_printed});

  const size_t local_jobs_before = private_cups::all_jobs().size();
  const std::string names[] = {std::string(kDefaultQueue) + "@" + host,
                               "ipp://" + host + "/printers/" + kDefaultQueue,
                               "ipps://" + host + "/printers/" + kDefaultQueue};
  for (const PrintJobCase &c : cases) {
    SCOPED_TRACE(c.name);
    read_report(c.report, SourceKind::File);  // the large one does not fit in a pipe
    for (const std::string &name : names) {
      SCOPED_TRACE(name);
      write_file(remote.output_file(kDefaultQueue), "what an earlier job left");
      print(1, name);
      expect_shown(kPrintedMessage);
      EXPECT_TRUE(same_bytes(remote.printed_bytes(kDefaultQueue), c.printed));
    }
  }
  EXPECT_EQ(remote.jobs().size(), cases.size() * std::size(names));
  EXPECT_EQ(private_cups::all_jobs().size(), local_jobs_before);
}

// Each fails at once or within the spooler's timeouts (the watchdog ends a hang), shows
// the failure message with the detail, and no scheduler gets a job.
TEST_F(PrintToRemoteScheduler, UnreachableSchedulersAndAddressesOfNoQueueFailWithTheDetail) {
  const int closed = free_loopback_port();
  ASSERT_NE(closed, 0);
  const std::string at = "127.0.0.1:" + std::to_string(closed);
  struct Case {
    std::string name, detail;
  } cases[] = {
      {"raw1@" + at, "queue 'raw1': cannot reach " + at},
      {"ipp://" + at + "/printers/raw1", "queue 'raw1': cannot reach " + at},
      {"ipp://[::1]:" + std::to_string(closed) + "/printers/raw1",
       "queue 'raw1': cannot reach [::1]:" + std::to_string(closed)},
      {"raw1@nosuchhost.invalid", "queue 'raw1': cannot reach nosuchhost.invalid:631"},
      {"ipps://nosuchhost.invalid:8631/printers/raw1", "queue 'raw1': cannot reach nosuchhost.invalid:8631"},
      {"http://" + at + "/printers/raw1", "'http://" + at + "/printers/raw1' is not an ipp:// or ipps:// address"},
      {"ipp://" + at + "/classes/raw1", "'ipp://" + at + "/classes/raw1' names no queue: use ipp://host:port/printers/queue"},
      {"ipp://" + at + "/printers/", "'ipp://" + at + "/printers/' names no queue: use ipp://host:port/printers/queue"},
      {"ipp://" + at + "/printers/raw1?x=1",
       "'ipp://" + at + "/printers/raw1?x=1' names no queue: use ipp://host:port/printers/queue"},
      {"ipp://127.0.0.1:99999/printers/raw1", "'ipp://127.0.0.1:99999/printers/raw1' is not a valid queue address"},
      {"ipp:///printers/raw1", "'ipp:///printers/raw1' is not a valid queue address"},
      {"ipp://me@" + at + "/printers/raw1", "'ipp://me@" + at + "/printers/raw1' is not a valid queue address"},
      {"raw1@", "'raw1@' is not a valid queue name"},
  };
  read_report(print_job_cases()[0].report);
  const size_t jobs_before = private_cups::all_jobs().size();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Watchdog dog(std::chrono::seconds(30), "printing to " + c.name);
    print(1, c.name);
    expect_failure(c.detail);
  }
  EXPECT_EQ(private_cups::all_jobs().size(), jobs_before);
}

}  // namespace
