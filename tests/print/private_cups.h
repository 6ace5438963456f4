// What the print tests need of the private scheduler that the "cups" fixture starts
// (scripts/cups-test-server): where a queue's jobs land, and the jobs it holds; and of
// a scheduler of a test's own.
#ifndef PELORIN_TESTS_PRINT_PRIVATE_CUPS_H
#define PELORIN_TESTS_PRINT_PRIVATE_CUPS_H

#include <string>
#include <vector>

#include "private_scheduler.h"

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

// The bytes of the queue's newest job once the scheduler is idle, and that job;
// fails the test when that job did not complete.
std::string printed_bytes(const std::string &queue, Job *job = nullptr);

// A scheduler of the test's own (see PrivateScheduler), and what the print tests ask
// of it besides.
class OwnScheduler : public PrivateScheduler {
 public:
  using PrivateScheduler::PrivateScheduler;

  // Sends sig to the scheduler.
  void signal(int sig) const;
  // The scheduler is taking in the data of a request that is not complete yet.
  bool receiving() const;
  // Every job that it knows, in any state, oldest first.
  std::vector<Job> jobs() const;
  // The bytes of the queue's newest job once this scheduler is idle; fails the test
  // when that job did not complete.
  std::string printed_bytes(const std::string &queue) const;
};

}  // namespace private_cups

#endif
