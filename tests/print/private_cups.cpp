// The private scheduler, seen from the tests through libcups, and schedulers of a
// test's own through the script that the fixture uses.
#include "print/private_cups.h"

#include <cups/cups.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <stdlib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <chrono>
#include <thread>

#include "scratch_dir.h"
#include "watchdog.h"

extern char **environ;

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

bool run_server_script(const char *command, const std::string &dir) {
  std::string script = PELORIN_SOURCE_DIR "/scripts/cups-test-server";
  char *argv[] = {script.data(), const_cast<char *>(command), const_cast<char *>(dir.c_str()), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid;
  int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  return rc == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

std::vector<Job> all_jobs() { return jobs(CUPS_HTTP_DEFAULT, CUPS_WHICHJOBS_ALL); }

void wait_until_idle() {
  Watchdog dog(std::chrono::seconds(30), "waiting for the private scheduler's jobs");
  while (!jobs(CUPS_HTTP_DEFAULT, CUPS_WHICHJOBS_ACTIVE).empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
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

OwnScheduler::OwnScheduler(std::string dir) : dir_(std::move(dir)), started_(run_server_script("start", dir_)) {}

void OwnScheduler::stop() {
  if (started_) run_server_script("stop", dir_);
  started_ = false;
}

void OwnScheduler::signal(int sig) const {
  const pid_t pid = static_cast<pid_t>(std::atol(read_file(dir_ + "/cupsd.pid").c_str()));
  ASSERT_GT(pid, 0);
  kill(pid, sig);
}

// The scheduler spools a request's data under the client's number, eight hex digits,
// until the request is complete.
bool OwnScheduler::receiving() const {
  std::error_code ignored;
  for (const auto &entry : std::filesystem::directory_iterator(dir_ + "/spool", ignored)) {
    const std::string name = entry.path().filename().string();
    if (name.size() == 8 && name.find_first_not_of("0123456789abcdef") == std::string::npos &&
        entry.file_size(ignored) > 0)
      return true;
  }
  return false;
}

std::vector<Job> OwnScheduler::jobs() const {
  http_t *http = httpConnect2(socket().c_str(), ippPort(), nullptr, AF_UNSPEC, HTTP_ENCRYPTION_IF_REQUESTED, 1,
                              5000, nullptr);
  EXPECT_NE(http, nullptr) << "cannot reach " << socket();
  if (!http) return {};
  std::vector<Job> result = private_cups::jobs(http, CUPS_WHICHJOBS_ALL);
  httpClose(http);
  return result;
}

}  // namespace private_cups
