// The private scheduler, seen from the tests through libcups.
#include "print/private_cups.h"

#include <cups/cups.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "profile/scratch_dir.h"
#include "watchdog.h"

namespace private_cups {

void use() {
  unsetenv("PRINTER");
  unsetenv("LPDEST");
}

std::string output_file(const std::string &queue) {
  const char *dir = getenv("CUPS_TEST_OUTPUT");
  return std::string(dir ? dir : "CUPS_TEST_OUTPUT-unset") + "/" + queue;
}

namespace {

std::vector<Job> jobs(int which) {
  cups_job_t *list = nullptr;
  int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &list, nullptr, 0, which);
  std::vector<Job> result;
  for (int i = 0; i < n; ++i)
    result.push_back({list[i].id, list[i].dest, list[i].title, list[i].state == IPP_JSTATE_COMPLETED});
  cupsFreeJobs(n, list);
  std::sort(result.begin(), result.end(), [](const Job &a, const Job &b) { return a.id < b.id; });
  return result;
}

}  // namespace

std::vector<Job> all_jobs() { return jobs(CUPS_WHICHJOBS_ALL); }

void wait_until_idle() {
  Watchdog dog(std::chrono::seconds(30), "waiting for the private scheduler's jobs");
  while (!jobs(CUPS_WHICHJOBS_ACTIVE).empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

std::string printed_bytes(const std::string &queue, Job *job) {
  wait_until_idle();
  Job newest{0, queue, "", false};
  for (const Job &j : all_jobs())
    if (j.queue == queue) newest = j;
  EXPECT_TRUE(newest.completed) << "job " << newest.id << " on " << queue << " did not complete";
  if (job) *job = newest;
  return read_file(output_file(queue));
}

}  // namespace private_cups
