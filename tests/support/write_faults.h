// Places where writing fails, as a full disk or a folder without the right to write
// make it fail, for tests of what a failed write leaves behind.
#ifndef PELORIN_TESTS_WRITE_FAULTS_H
#define PELORIN_TESTS_WRITE_FAULTS_H

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "scratch_dir.h"

// Files this process writes may grow to `bytes` while it lives, as on a full disk: a
// write past the limit fails with EFBIG (SIGXFSZ is ignored meanwhile).
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    old_handler_ = signal(SIGXFSZ, SIG_IGN);
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    signal(SIGXFSZ, old_handler_);
  }
  FileSizeLimit(const FileSizeLimit &) = delete;
  FileSizeLimit &operator=(const FileSizeLimit &) = delete;

 private:
  rlimit old_{};
  sighandler_t old_handler_;
};

// A directory where no new file may be made: modes do not stop root, /sys does.
inline std::string unwritable_directory(const ScratchDir &dir) {
  if (geteuid() == 0) return "/sys";
  std::string ro = dir.file("read-only");
  std::filesystem::create_directory(ro);
  std::filesystem::permissions(ro, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  return ro;
}

#endif
