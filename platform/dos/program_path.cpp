// Program lookup for the program start: the caller's own directory, then PATH.
#include "dos/internal/program_path.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <climits>
#include <cstdlib>
#include <vector>

namespace dos {

namespace {

// Follows symbolic links; access() checks execute permission against the process's real user and
// group ids.
bool is_executable_file(const std::string &path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

// "Pelorin.Exe" as the program is called on this system: "pelorin".
std::string native_name(const std::string &name) {
  std::string lower;
  for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const std::string ext = ".exe";
  // Only a name longer than ".exe" loses that suffix, so ".exe" itself stays ".exe".
  if (lower.size() > ext.size() && lower.compare(lower.size() - ext.size(), ext.size(), ext) == 0)
    lower.resize(lower.size() - ext.size());
  return lower;
}

std::string own_directory() {
  char exe[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  // When the link cannot be read, the empty result makes find_program skip the own-directory
  // search.
  if (n <= 0) return {};
  std::string path(exe, static_cast<size_t>(n));
  size_t slash = path.rfind('/');
  // A program directly under the root, such as "/pelorin", gives "/" rather than an empty string.
  return slash == 0 ? "/" : path.substr(0, slash);
}

// PATH as execvp reads it: an empty entry is the current directory.
std::vector<std::string> path_directories() {
  std::string path;
  if (const char *env = std::getenv("PATH")) {
    path = env;
  } else {
    size_t n = confstr(_CS_PATH, nullptr, 0);
    if (n > 0) {
      path.resize(n);
      confstr(_CS_PATH, path.data(), n);
      // confstr's count includes the terminating null, so "/bin:/usr/bin" gives n = 14 and is cut
      // back to 13 characters.
      path.resize(n - 1);
    }
  }
  std::vector<std::string> dirs;
  size_t start = 0;
  // "a::b" splits into "a", ".", "b"; a trailing colon or an empty PATH also yields ".".
  for (;;) {
    size_t end = path.find(':', start);
    std::string dir = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
    dirs.push_back(dir.empty() ? "." : dir);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return dirs;
}

std::string find_in(const std::vector<std::string> &dirs, const std::vector<std::string> &names) {
  // Names form the outer loop, so the name as given is tried in every directory before its native
  // form.
  for (const std::string &name : names)
    for (const std::string &dir : dirs) {
      std::string candidate = dir + "/" + name;
      if (is_executable_file(candidate)) return candidate;
    }
  return {};
}

}  // namespace

std::string find_program(const std::string &name) {
  if (name.empty()) return {};
  // A name containing a slash is checked as it stands and never searched for.
  if (name.find('/') != std::string::npos) return is_executable_file(name) ? name : std::string();
  std::vector<std::string> names{name};
  if (std::string native = native_name(name); native != name) names.push_back(native);
  std::string own = own_directory();
  if (!own.empty()) {
    if (std::string found = find_in({own}, names); !found.empty()) return found;
  }
  return find_in(path_directories(), names);
}

}  // namespace dos
