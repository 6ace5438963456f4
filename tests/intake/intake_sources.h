// Real input descriptors for the intake tests: a pipe, a socket and a regular file,
// each already holding the whole input and at its end, so that reading them needs
// no writer thread.
#ifndef PELORIN_TESTS_INTAKE_INTAKE_SOURCES_H
#define PELORIN_TESTS_INTAKE_INTAKE_SOURCES_H

#include <fcntl.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>

enum class SourceKind { Pipe, Socket, File };

inline void write_all(int fd, const std::string &bytes) {
  for (size_t done = 0; done < bytes.size();) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) throw std::runtime_error("cannot write the test input");
    done += static_cast<size_t>(n);
  }
}

// A read descriptor holding `bytes` and then end of input; the caller closes it.
// A pipe or socket must be able to hold the bytes at once (up to 1 MiB for a pipe).
inline int open_source(SourceKind kind, const std::string &bytes) {
  int fds[2];
  switch (kind) {
    case SourceKind::Pipe:
      if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
      if (bytes.size() > 65536 && fcntl(fds[1], F_SETPIPE_SZ, static_cast<int>(bytes.size())) < 0)
        throw std::runtime_error("cannot size the pipe for the test input");
      break;
    case SourceKind::Socket:
      if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) throw std::runtime_error("socketpair");
      break;
    case SourceKind::File: {
      std::string path = (std::filesystem::temp_directory_path() / "pelorin-intake-XXXXXX").string();
      const int fd = mkostemp(path.data(), O_CLOEXEC);
      if (fd < 0) throw std::runtime_error("mkostemp");
      unlink(path.c_str());
      write_all(fd, bytes);
      lseek(fd, 0, SEEK_SET);
      return fd;
    }
  }
  write_all(fds[1], bytes);
  close(fds[1]);
  return fds[0];
}

// Standard input is `fd` while this lives; the caller's descriptor is taken over.
class StdinFrom {
 public:
  explicit StdinFrom(int fd) : saved_(dup(0)) {
    dup2(fd, 0);
    close(fd);
  }
  ~StdinFrom() {
    dup2(saved_, 0);
    close(saved_);
  }
  StdinFrom(const StdinFrom &) = delete;
  StdinFrom &operator=(const StdinFrom &) = delete;

 private:
  int saved_;
};

#endif
