// The output channel to a print queue of the private scheduler: the exact bytes of
// each write as one raw job named after the title, and queues that cannot be used.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "viewer/ViewOut.h"
#include "dos/dosstream.h"
#include "print/channel_cases.h"
#include "print/private_cups.h"
#include "scratch_dir.h"
#include "watchdog.h"

namespace {

using private_cups::kOtherQueue;

class ChannelToQueue : public testing::TestWithParam<ChannelCase> {
 protected:
  void SetUp() override { private_cups::use(); }
};

TEST_P(ChannelToQueue, DeliversExactlyTheBytesAsOneJob) {
  write_file(private_cups::output_file(kOtherQueue), "output of an earlier job");
  size_t jobs_before = private_cups::all_jobs().size();

  ASSERT_EQ(out_open(1, kOtherQueue, GetParam().name.c_str()), 1);
  write_case(GetParam());
  out_close();

  private_cups::Job job{};
  EXPECT_EQ(private_cups::printed_bytes(kOtherQueue, &job), GetParam().expected);
  EXPECT_EQ(job.title, GetParam().name);
  EXPECT_EQ(private_cups::all_jobs().size(), jobs_before + 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, ChannelToQueue, testing::ValuesIn(channel_cases()), channel_case_id);

TEST(ChannelToQueueFailures, UnknownOrMalformedQueueGivesZeroAndNoJob) {
  private_cups::use();
  size_t jobs_before = private_cups::all_jobs().size();
  for (const char *name : {"nosuchqueue", "", "../raw2", "raw2 x", "raw2?x", "raw2@"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(out_open(1, name, "title"), 0);
  }
  EXPECT_EQ(private_cups::all_jobs().size(), jobs_before);
}

// A scheduler at CUPS_SERVER that cannot be reached: nobody listens on the socket, or
// a listener accepts connections and never answers. Opening a queue and the printer
// device both fail, and in bounded time: the watchdog ends a hang.
TEST(ChannelToQueueFailures, UnreachableOrSilentSchedulerGivesZero) {
  ScratchDir dir;
  std::string dead = dir.file("dead.sock"), silent = dir.file("silent.sock");
  int listener = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  ASSERT_LT(silent.size(), sizeof addr.sun_path);
  silent.copy(addr.sun_path, silent.size());
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr *>(&addr), sizeof addr), 0);
  ASSERT_EQ(listen(listener, 8), 0);

  std::string own_server = getenv("CUPS_SERVER") ? getenv("CUPS_SERVER") : "";
  for (const std::string &server : {dead, silent}) {
    SCOPED_TRACE(server);
    // libcups reads CUPS_SERVER once per thread, so each case runs on a new thread.
    std::thread([&] {
      Watchdog dog(std::chrono::seconds(60), "printing to " + server);
      setenv("CUPS_SERVER", server.c_str(), 1);
      EXPECT_EQ(out_open(1, kOtherQueue, "title"), 0);
      EXPECT_EQ(DosOpenStream("PRN", "w"), nullptr);
    }).join();
  }
  setenv("CUPS_SERVER", own_server.c_str(), 1);
  close(listener);
}

}  // namespace
