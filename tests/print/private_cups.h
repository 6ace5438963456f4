// What the print tests need of the private scheduler that the "cups" fixture starts
// (scripts/cups-test-server): where a queue's jobs land, and the jobs it holds.
#ifndef PELORIN_TESTS_PRINT_PRIVATE_CUPS_H
#define PELORIN_TESTS_PRINT_PRIVATE_CUPS_H

#include <string>
#include <vector>

namespace private_cups {

// The queues that the fixture makes: both raw, kDefaultQueue is the default.
inline const char kDefaultQueue[] = "raw1";
inline const char kOtherQueue[] = "raw2";

// Points this process at the private scheduler only: drops PRINTER and LPDEST, which
// would override its default queue. Call before the first CUPS call.
void use();

// The file that receives the bytes of each completed job of the queue.
std::string output_file(const std::string &queue);

struct Job {
  int id;
  std::string queue;
  std::string title;
  bool completed;  // printed through to the output file (not cancelled or aborted)
};

// Every job that the scheduler knows, in any state, oldest first.
std::vector<Job> all_jobs();

// Waits until no job is pending or printing; a watchdog ends the test after 30 s.
void wait_until_idle();

// The bytes of the queue's newest job once the scheduler is idle, and that job;
// fails the test when that job did not complete.
std::string printed_bytes(const std::string &queue, Job *job = nullptr);

// A scheduler of the test's own in dir (scripts/cups-test-server), started at
// construction and stopped at the latest at destruction.
class OwnScheduler {
 public:
  explicit OwnScheduler(std::string dir);
  ~OwnScheduler() { stop(); }
  OwnScheduler(const OwnScheduler &) = delete;
  OwnScheduler &operator=(const OwnScheduler &) = delete;

  bool started() const { return started_; }
  std::string socket() const { return dir_ + "/sock"; }
  // The file that receives the bytes of each completed job of the queue.
  std::string output_file(const std::string &queue) const { return dir_ + "/out/" + queue; }
  void stop();

  // Sends sig to the scheduler.
  void signal(int sig) const;
  // The scheduler is taking in the data of a request that is not complete yet.
  bool receiving() const;
  // Every job that it knows, in any state, oldest first.
  std::vector<Job> jobs() const;

 private:
  std::string dir_;
  bool started_;
};

}  // namespace private_cups

#endif
