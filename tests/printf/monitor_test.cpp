// The pmprintf monitor program on its socket path: it prints what programs send, it
// never deletes a file that is not a socket, a second monitor cannot take the path
// from a live one, and a stale socket left by a monitor that died is taken over.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "child_process.h"
#include "scratch_dir.h"
#include "watchdog.h"

namespace {

sockaddr_un address_of(const std::string &path) {
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::memcpy(addr.sun_path, path.data(), std::min(path.size(), sizeof addr.sun_path - 1));
  return addr;
}

// A monitor started on a path, with its standard output and error on pipes.
class Monitor {
 public:
  explicit Monitor(const std::string &path) {
    int out[2], err[2];
    if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    pid_ = spawn_program({PMPRINTF_PROGRAM, path}, {.out = out[1], .err = err[1]});
    close(out[1]);
    close(err[1]);
    out_ = out[0];
    err_ = err[0];
  }
  ~Monitor() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    close(out_);
    close(err_);
  }

  // The first line on standard error: "listening on ..." or why it cannot.
  std::string first_message() { return read_line(err_); }
  std::string next_output_line() { return read_line(out_); }
  // Ends it (SIGTERM, or waits when it ends by itself) and gives its exit status.
  int end(bool terminate) {
    if (terminate) kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

 private:
  static std::string read_line(int fd) {
    std::string line;
    char c;
    while (read(fd, &c, 1) == 1 && c != '\n') line += c;
    return line;
  }
  pid_t pid_ = -1;
  int out_ = -1, err_ = -1;
};

void send_line(const std::string &path, const std::string &line) {
  int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  sockaddr_un addr = address_of(path);
  sendto(fd, line.data(), line.size(), 0, reinterpret_cast<const sockaddr *>(&addr), sizeof addr);
  close(fd);
}

class MonitorTest : public ::testing::Test {
 protected:
  ScratchDir scratch;
  std::string path = scratch.file("trace.sock");
  Watchdog watchdog{std::chrono::seconds(30), "monitor test"};
};

TEST_F(MonitorTest, PrintsWhatProgramsSendAndRemovesItsSocketAtTheEnd) {
  Monitor monitor(path);
  EXPECT_EQ(monitor.first_message(), "pmprintf: listening on " + path);
  send_line(path, "in view_fill\n");
  EXPECT_EQ(monitor.next_output_line(), "in view_fill");
  EXPECT_EQ(monitor.end(true), 0);
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(MonitorTest, LeavesAPathThatIsNotASocketAlone) {
  struct Case {
    const char *what;
    void (*make)(const std::string &path, const std::string &dir);
  };
  const Case cases[] = {
      {"a regular file", [](const std::string &p, const std::string &) { write_file(p, "precious\n"); }},
      {"a directory", [](const std::string &p, const std::string &) { mkdir(p.c_str(), 0700); }},
      {"a FIFO", [](const std::string &p, const std::string &) { mkfifo(p.c_str(), 0600); }},
      {"a link to a file",
       [](const std::string &p, const std::string &dir) {
         write_file(dir + "/target", "precious\n");
         symlink((dir + "/target").c_str(), p.c_str());
       }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(path);
    c.make(path, scratch.path());
    struct stat before {};
    ASSERT_EQ(lstat(path.c_str(), &before), 0);
    Monitor monitor(path);
    EXPECT_EQ(monitor.first_message(), "pmprintf: cannot listen on " + path + ": it is not a socket");
    EXPECT_EQ(monitor.end(false), 1);
    struct stat after {};
    ASSERT_EQ(lstat(path.c_str(), &after), 0) << "the file was removed";
    EXPECT_EQ(after.st_ino, before.st_ino);
    if (S_ISREG(before.st_mode)) {
      EXPECT_EQ(read_file(path), "precious\n");
    }
  }
  EXPECT_EQ(read_file(scratch.file("target")), "precious\n");
}

TEST_F(MonitorTest, ASecondMonitorLeavesTheFirstListening) {
  Monitor first(path);
  ASSERT_EQ(first.first_message(), "pmprintf: listening on " + path);
  Monitor second(path);
  EXPECT_EQ(second.first_message(), "pmprintf: cannot listen on " + path + ": another monitor is listening there");
  EXPECT_EQ(second.end(false), 1);
  send_line(path, "still heard\n");
  EXPECT_EQ(first.next_output_line(), "still heard");
}

TEST_F(MonitorTest, TakesOverAStaleSocket) {
  int dead = socket(AF_UNIX, SOCK_DGRAM, 0);
  sockaddr_un addr = address_of(path);
  ASSERT_EQ(bind(dead, reinterpret_cast<const sockaddr *>(&addr), sizeof addr), 0);
  close(dead);  // a monitor that died: its socket file stays
  Monitor monitor(path);
  EXPECT_EQ(monitor.first_message(), "pmprintf: listening on " + path);
  send_line(path, "heard again\n");
  EXPECT_EQ(monitor.next_output_line(), "heard again");
}

TEST_F(MonitorTest, RefusesAPathTooLongForASocket) {
  std::string long_path = scratch.path() + "/" + std::string(120, 'x');
  Monitor monitor(long_path);
  EXPECT_EQ(monitor.first_message(), "pmprintf: cannot listen on " + long_path + ": the path is too long");
  EXPECT_EQ(monitor.end(false), 1);
}

}  // namespace
