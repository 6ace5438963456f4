// See replacing_file.h.
#include "replacing_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>

namespace pdf {
namespace {

// Large writes: a document is written in few system calls whatever its drawing does.
constexpr size_t kBufferSize = 256 * 1024;

std::string directory_of(const std::string &path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

APIRET file_error(int err) {
  switch (err) {
    case 0:
      return NO_ERROR;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return ERROR_DISK_FULL;
    case EACCES:
    case EPERM:
    case EISDIR:
      return ERROR_ACCESS_DENIED;
    case EROFS:
      return ERROR_WRITE_PROTECT;
    case ENOENT:
    case ENOTDIR:
      return ERROR_PATH_NOT_FOUND;
    case ENAMETOOLONG:
      return ERROR_FILENAME_EXCED_RANGE;
    case ENOMEM:
      return ERROR_NOT_ENOUGH_MEMORY;
    default:
      return ERROR_WRITE_FAULT;
  }
}

ReplacingFile::~ReplacingFile() { discard(); }

APIRET ReplacingFile::create(const std::string &path) {
  size_t slash = path.rfind('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.empty() || name == "." || name == "..") return ERROR_INVALID_PARAMETER;
  // Hidden, and named after the destination, so a leftover (after a power cut) says
  // what it was. Mode 0666 less the umask, as for any new file of the user's.
  std::string prefix = directory_of(path) + "/." + name + ".";
  std::random_device seed;
  std::minstd_rand random(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "%06x", static_cast<unsigned>(random() & 0xFFFFFF));
    std::string candidate = prefix + suffix;
    fd_ = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ >= 0) {
      path_ = path;
      temp_ = candidate;
      buffer_.reserve(kBufferSize);
      open(QIODevice::WriteOnly);
      return NO_ERROR;
    }
    if (errno != EEXIST) return file_error(errno);
  }
  return ERROR_ACCESS_DENIED;
}

qint64 ReplacingFile::writeData(const char *data, qint64 len) {
  if (error_ != NO_ERROR || fd_ < 0) return -1;
  buffer_.append(data, static_cast<size_t>(len));
  if (buffer_.size() >= kBufferSize && !flush_buffer()) return -1;
  return len;
}

bool ReplacingFile::flush_buffer() {
  const char *p = buffer_.data();
  size_t left = buffer_.size();
  while (left > 0) {
    ssize_t n = ::write(fd_, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      fail(n < 0 ? errno : ENOSPC);
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  buffer_.clear();
  return true;
}

void ReplacingFile::fail(int err) {
  if (error_ == NO_ERROR) error_ = file_error(err);
}

APIRET ReplacingFile::commit() {
  if (fd_ < 0) return error_ != NO_ERROR ? error_ : ERROR_INVALID_HANDLE;
  // The data must be on disk before the rename, or a crash could leave a renamed but
  // empty file; a full disk may only show here, on file systems that write late.
  if (error_ == NO_ERROR && flush_buffer() && ::fsync(fd_) != 0) fail(errno);
  if (::close(fd_) != 0) fail(errno);
  fd_ = -1;
  if (error_ == NO_ERROR && ::rename(temp_.c_str(), path_.c_str()) != 0) fail(errno);
  if (error_ != NO_ERROR) {
    ::unlink(temp_.c_str());
  }
  temp_.clear();
  QIODevice::close();
  return error_;
}

void ReplacingFile::discard() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  if (!temp_.empty()) {
    ::unlink(temp_.c_str());
    temp_.clear();
  }
  if (isOpen()) QIODevice::close();
}

}  // namespace pdf
