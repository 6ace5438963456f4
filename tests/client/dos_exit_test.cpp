// DosExit: the process ends at once with its status, even while a thread is blocked
// reading standard input, and stdout is flushed; EXIT_THREAD ends one thread only; the
// exit list's routines run first, in order, once each.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "dos/doscalls.h"
#include "watchdog.h"

namespace {

TEST(DosExit, ProcessEndsWithItsStatusWhileAReaderIsBlocked) {
  Watchdog watchdog(std::chrono::seconds(30), "DosExit");
  int input[2], output[2];
  ASSERT_EQ(pipe(input), 0);  // never written: the reader blocks in fgets
  ASSERT_EQ(pipe(output), 0);
  pid_t pid = fork();
  if (pid == 0) {
    dup2(input[0], 0);
    dup2(output[1], 1);
    std::thread reader([] {
      char line[64];
      std::fgets(line, sizeof line, stdin);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // let it take stdin's lock
    std::printf("buffered, no line end");
    DosExit(EXIT_PROCESS, 5);
  }
  ASSERT_GT(pid, 0);
  close(input[0]);
  close(output[1]);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 5);
  char buf[64] = {0};
  EXPECT_EQ(read(output[0], buf, sizeof buf - 1), 21);
  EXPECT_STREQ(buf, "buffered, no line end");
  close(input[1]);
  close(output[0]);
}

void exit_routine_a(ULONG code) { std::printf("a%lu ", static_cast<unsigned long>(code)); }
void exit_routine_b(ULONG code) { std::printf("b%lu ", static_cast<unsigned long>(code)); }
void exit_routine_c(ULONG) { std::printf("c "); }

TEST(DosExit, TheExitListRunsBeforeTheProcessEnds) {
  Watchdog watchdog(std::chrono::seconds(30), "DosExitList");
  int output[2];
  ASSERT_EQ(pipe(output), 0);
  pid_t pid = fork();
  if (pid == 0) {
    dup2(output[1], 1);
    struct Call {
      ULONG order;
      PFNEXITLIST pfn;
      APIRET rc;
    } calls[] = {
        {EXLST_ADD, exit_routine_a, NO_ERROR},
        {EXLST_ADD, exit_routine_c, NO_ERROR},
        {EXLST_ADD | 0x100, exit_routine_b, NO_ERROR},  // the order byte is not used
        {EXLST_ADD, exit_routine_a, NO_ERROR},          // still once
        {EXLST_REMOVE, exit_routine_c, NO_ERROR},
        {EXLST_REMOVE, exit_routine_c, ERROR_INVALID_PARAMETER},
        {EXLST_ADD, nullptr, ERROR_INVALID_PARAMETER},
        {EXLST_EXIT, nullptr, NO_ERROR},
        {7, exit_routine_c, ERROR_INVALID_FUNCTION},
    };
    for (const Call &c : calls)
      if (DosExitList(c.order, c.pfn) != c.rc) std::printf("order %lu gave another result; ", static_cast<unsigned long>(c.order));
    DosExit(EXIT_PROCESS, 4);
  }
  ASSERT_GT(pid, 0);
  close(output[1]);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 4);
  char buf[128] = {0};
  EXPECT_GT(read(output[0], buf, sizeof buf - 1), 0);
  EXPECT_STREQ(buf, "a0 b0 ");
  close(output[0]);
}

TEST(DosExit, ThreadEndsAlone) {
  bool went_on = false;
  std::thread worker([&] {
    DosExit(EXIT_THREAD, 0);
    went_on = true;
  });
  worker.join();
  EXPECT_FALSE(went_on);
}

}  // namespace
