// Files and special files behind DosOpenStream: a regular file is replaced only when
// the stream is closed after every write succeeded, so a print that fails or is cut
// short leaves the old file (or no file) instead of a partial one.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>

#include "dos/internal/quiet_write.h"
#include "dos/internal/stream_sink.h"

namespace dos {
namespace {

// How long opening a FIFO waits for a program to read from it.
constexpr auto kFifoReaderWait = std::chrono::seconds(5);
constexpr auto kFifoRetry = std::chrono::milliseconds(10);

// The writing that both kinds of sink share: whole buffers to one descriptor.
class DescriptorSink : public StreamSink {
 public:
  explicit DescriptorSink(int fd) : fd_(fd) {}

  bool write(const char *buf, size_t size) override {
    if (int err = quiet_write_all(fd_, buf, size)) {
      errno = err;
      return false;
    }
    return true;
  }

 protected:
  int fd_;
};

// A descriptor written as it is: a device, a FIFO, or a regular file written in place.
class DirectSink : public DescriptorSink {
 public:
  // undo_path: a regular file written in place, emptied and removed again when the
  // writing fails; empty for a device.
  DirectSink(int fd, std::string undo_path) : DescriptorSink(fd), undo_path_(std::move(undo_path)) {}
  ~DirectSink() override {
    if (fd_ >= 0) abandon();
  }

  bool finish() override {
    // Linux releases the descriptor even when close is interrupted; other errors
    // report data that never reached the file.
    if (close(fd_) != 0 && errno != EINTR) {
      const int err = errno;
      fd_ = -1;
      if (!undo_path_.empty()) remove_unless_link(undo_path_);
      errno = err;
      return false;
    }
    fd_ = -1;
    return true;
  }

  void abandon() override {
    if (!undo_path_.empty()) {
      (void)!ftruncate(fd_, 0);
      remove_unless_link(undo_path_);
    }
    close(fd_);
    fd_ = -1;
  }

 private:
  // A name that is a symbolic link stays: the file behind it was emptied.
  static void remove_unless_link(const std::string &path) {
    struct stat st {};
    if (lstat(path.c_str(), &st) == 0 && !S_ISLNK(st.st_mode)) unlink(path.c_str());
  }

  std::string undo_path_;
};

// A new, nameless file in the target's directory that takes the target's name at
// finish(): the process can end at any moment without leaving a partial file.
class ReplacingSink : public DescriptorSink {
 public:
  ReplacingSink(int fd, std::string dir, std::string target)
      : DescriptorSink(fd), dir_(std::move(dir)), target_(std::move(target)) {}
  ~ReplacingSink() override {
    if (fd_ >= 0) abandon();
  }

  bool finish() override {
    // A nameless file gets a name only by a link; the link cannot replace a file, so
    // it gets a temporary name first and is renamed over the target.
    const std::string proc = "/proc/self/fd/" + std::to_string(fd_);
    std::string temp;
    int err = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
      temp = dir_ + "/.pelorin-" + random_suffix();
      if (linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        err = 0;
        break;
      }
      err = errno;
      if (err != EEXIST) break;
    }
    // Closed before the rename: a close that fails (its data may never have reached
    // the disk) must leave the old file in place.
    const bool closed = close(fd_) == 0 || errno == EINTR;
    const int close_err = errno;
    fd_ = -1;
    if (!err && !closed) {
      err = close_err;
      unlink(temp.c_str());
    } else if (!err && rename(temp.c_str(), target_.c_str()) != 0) {
      err = errno;
      unlink(temp.c_str());
    }
    errno = err;
    return err == 0;
  }

  void abandon() override {
    close(fd_);
    fd_ = -1;
  }

 private:
  static std::string random_suffix() {
    static thread_local std::mt19937_64 rng(std::random_device{}());
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(rng()));
    return text;
  }

  std::string dir_, target_;
};

std::unique_ptr<StreamSink> open_in_place(const std::string &path) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) return nullptr;
  return std::make_unique<DirectSink>(fd, path);
}

// A FIFO, device or other special file. Opened without blocking, so that a FIFO
// without a reader cannot hold the caller; then written blocking as usual.
std::unique_ptr<StreamSink> open_special(const char *name, bool fifo) {
  const auto deadline = std::chrono::steady_clock::now() + kFifoReaderWait;
  int fd;
  while ((fd = open(name, O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)) < 0) {
    if (errno == EINTR) continue;
    if (!fifo || errno != ENXIO || std::chrono::steady_clock::now() >= deadline) return nullptr;
    std::this_thread::sleep_for(kFifoRetry);
  }
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0) {
    const int err = errno;
    close(fd);
    errno = err;
    return nullptr;
  }
  return std::make_unique<DirectSink>(fd, std::string());
}

// A regular file by the name target (existing is its status, or null for a new file).
std::unique_ptr<StreamSink> open_replacing(const std::string &target, const struct stat *existing) {
  const size_t slash = target.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
  if (slash != std::string::npos && slash + 1 == target.size()) {
    errno = EISDIR;
    return nullptr;
  }
  // The file's own write permission still decides, as it would for opening it.
  if (existing && access(target.c_str(), W_OK) != 0) return nullptr;
  int fd = open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd < 0) return open_in_place(target);
  // A file that belongs to someone else (a group's shared file, say) keeps its owner
  // only when written in place.
  if (existing && (fchown(fd, existing->st_uid, existing->st_gid) != 0 || fchmod(fd, existing->st_mode & 0777) != 0)) {
    close(fd);
    return open_in_place(target);
  }
  return std::make_unique<ReplacingSink>(fd, dir, target);
}

}  // namespace

std::unique_ptr<StreamSink> open_file_sink(const char *name) {
  if (!*name) {
    errno = ENOENT;
    return nullptr;
  }
  struct stat st {};
  if (stat(name, &st) == 0) {
    if (S_ISDIR(st.st_mode)) {
      errno = EISDIR;
      return nullptr;
    }
    if (!S_ISREG(st.st_mode)) return open_special(name, S_ISFIFO(st.st_mode));
    // The file behind a symbolic link is the one replaced; one with other hard links
    // is written in place, so that the other names see the new content too.
    char *real = realpath(name, nullptr);
    if (!real) return nullptr;
    const std::string target = real;
    std::free(real);
    if (st.st_nlink > 1) return open_in_place(target);
    return open_replacing(target, &st);
  }
  if (errno != ENOENT) return nullptr;
  struct stat link {};
  // A symbolic link to a file not there yet creates that file, as opening it would.
  if (lstat(name, &link) == 0) return open_in_place(name);
  return open_replacing(name, nullptr);
}

}  // namespace dos
