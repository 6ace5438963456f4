// The fixture's private scheduler and schedulers of a test's own, seen from the tests
// through libcups and their files.
#include "print/private_cups.h"

#include <cups/cups.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <filesystem>
#include <thread>

#include "scratch_dir.h"

namespace private_cups {

void use() {
  // unsetenv on a variable that is not set is no error, so calling use more than once is harmless.
  unsetenv("PRINTER");
  unsetenv("LPDEST");
}

std::string output_file(const std::string &queue) {
  const char *dir = getenv("CUPS_TEST_OUTPUT");
  // When CUPS_TEST_OUTPUT is unset, the path names the missing variable instead of becoming a path
  // at the root.
  return std::string(dir ? dir : "CUPS_TEST_OUTPUT-unset") + "/" + queue;
}

namespace {

// cupsGetJobs2 with no name and myjobs 0 asks for jobs on every queue of every user. The list is
// copied and freed before sorting. Only the completed state counts as completed.
std::vector<Job> jobs(http_t *http, int which) {
  cups_job_t *list = nullptr;
  int n = cupsGetJobs2(http, &list, nullptr, 0, which);
  std::vector<Job> result;
  for (int i = 0; i < n; ++i)
    result.push_back({list[i].id, list[i].dest, list[i].title, list[i].state == IPP_JSTATE_COMPLETED});
  cupsFreeJobs(n, list);
  std::sort(result.begin(), result.end(), [](const Job &a, const Job &b) { return a.id < b.id; });
  return result;
}

}  // namespace

std::vector<Job> all_jobs() { return jobs(CUPS_HTTP_DEFAULT, CUPS_WHICHJOBS_ALL); }

std::string printed_bytes(const std::string &queue, Job *job) {
  wait_until_cups_idle();
  // With no job on the queue, newest stays at id 0 and not completed, so the expectation below
  // fails.
  Job newest{0, queue, "", false};
  for (const Job &j : all_jobs())
    if (j.queue == queue) newest = j;
  EXPECT_TRUE(newest.completed) << "job " << newest.id << " on " << queue << " did not complete";
  if (job) *job = newest;
  return read_file(output_file(queue));
}

void OwnScheduler::signal(int sig) const {
  // atol gives 0 for an empty or unreadable pid file. The assertion stops there, before kill(0,
  // sig) could signal the whole process group.
  const pid_t pid = static_cast<pid_t>(std::atol(read_file(dir() + "/cupsd.pid").c_str()));
  ASSERT_GT(pid, 0);
  kill(pid, sig);
}

// The scheduler spools a request's data under the client's number, eight hex digits,
// until the request is complete.
bool OwnScheduler::receiving() const {
  // Errors go into ignored, so a missing spool directory ends the loop with false instead of
  // throwing.
  std::error_code ignored;
  for (const auto &entry : std::filesystem::directory_iterator(dir() + "/spool", ignored)) {
    const std::string name = entry.path().filename().string();
    if (name.size() == 8 && name.find_first_not_of("0123456789abcdef") == std::string::npos &&
        entry.file_size(ignored) > 0)
      return true;
  }
  return false;
}

namespace {

http_t *connect_to(const std::string &socket) {
  // A blocking connect with a five-second limit, so a scheduler that does not answer fails the
  // expectation instead of hanging.
  http_t *http =
      httpConnect2(socket.c_str(), ippPort(), nullptr, AF_UNSPEC, HTTP_ENCRYPTION_IF_REQUESTED, 1, 5000, nullptr);
  EXPECT_NE(http, nullptr) << "cannot reach " << socket;
  return http;
}

}  // namespace

std::vector<Job> OwnScheduler::jobs() const {
  http_t *http = connect_to(socket());
  if (!http) return {};
  std::vector<Job> result = private_cups::jobs(http, CUPS_WHICHJOBS_ALL);
  httpClose(http);
  return result;
}

std::string OwnScheduler::printed_bytes(const std::string &queue) const {
  http_t *http = connect_to(socket());
  if (!http) return {};
  {
    Watchdog dog(std::chrono::seconds(30), "waiting for the jobs of " + socket());
    // Polls the active jobs every 5 ms on the same connection; the watchdog ends the test if they
    // never drain.
    while (!private_cups::jobs(http, CUPS_WHICHJOBS_ACTIVE).empty())
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  Job newest{0, queue, "", false};
  for (const Job &j : private_cups::jobs(http, CUPS_WHICHJOBS_ALL))
    if (j.queue == queue) newest = j;
  httpClose(http);
  EXPECT_TRUE(newest.completed) << "job " << newest.id << " on " << queue << " of " << socket() << " did not complete";
  return read_file(output_file(queue));
}

}  // namespace private_cups
