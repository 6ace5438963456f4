// A fresh directory for one test, removed with everything in it afterwards, and the
// small file helpers that the profile tests share.
#ifndef PELORIN_TESTS_PROFILE_SCRATCH_DIR_H
#define PELORIN_TESTS_PROFILE_SCRATCH_DIR_H

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

class ScratchDir {
 public:
  // mkdtemp fills in the XXXXXX in place and makes the directory, so a failure throws before any
  // object exists without one.
  ScratchDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "pelorin-scratch-XXXXXX").string();
    if (mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("cannot make a scratch directory");
    path_ = tmpl;
  }
  ~ScratchDir() {
    std::error_code ignored;
    // The error_code overload does not throw, so a destructor running during unwinding cannot end
    // the process; anything it cannot remove stays.
    std::filesystem::remove_all(path_, ignored);
  }
  // Copies are deleted so that two objects never remove the same directory.
  ScratchDir(const ScratchDir &) = delete;
  ScratchDir &operator=(const ScratchDir &) = delete;

  const std::string &path() const { return path_; }
  std::string file(const std::string &name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

inline void write_file(const std::string &path, const std::string &text) {
  std::ofstream(path, std::ios::binary) << text;
}

inline std::string read_file(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  // A file that cannot be opened gives the empty string.
  text << in.rdbuf();
  return text.str();
}

#endif
