// Finding a help library beside the program or on the HELP path, and loading it.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "pm/internal/helpfile.h"

namespace pm {
namespace {

namespace fs = std::filesystem;

// PELORIN_HELP_RELDIR, from the program's directory to the installed help files, is
// set by the build from the install layout (e.g. "../share/pelorin" from bin/). The
// build tree copies the help files to the same place relative to its programs.

bool is_file(const fs::path &p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

std::string program_dir() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.parent_path().string();
}

}  // namespace

std::string find_help_library(const std::string &name, const std::string &program_dir, const char *help_path) {
  if (name.empty()) return {};
  if (name.find('/') != std::string::npos) return is_file(name) ? name : std::string();
  if (!program_dir.empty()) {
    fs::path beside = fs::path(program_dir) / PELORIN_HELP_RELDIR / name;
    if (is_file(beside)) return beside.lexically_normal().string();
  }
  std::string_view dirs = help_path ? help_path : "";
  while (!dirs.empty()) {
    size_t colon = dirs.find(':');
    std::string_view dir = dirs.substr(0, colon);
    dirs.remove_prefix(colon == std::string_view::npos ? dirs.size() : colon + 1);
    if (dir.empty()) continue;
    fs::path candidate = fs::path(dir) / name;
    if (is_file(candidate)) return candidate.string();
  }
  return {};
}

ULONG load_help_library(const char *name, HelpLibrary *library) {
  std::string path = find_help_library(name ? name : "", program_dir(), std::getenv("HELP"));
  if (path.empty()) return HMERR_OPEN_LIB_FILE;
  std::ifstream in(path, std::ios::binary);
  if (!in) return HMERR_OPEN_LIB_FILE;
  std::ostringstream content;
  content << in.rdbuf();
  if (in.bad()) return HMERR_READ_LIB_FILE;
  std::optional<HelpLibrary> parsed = parse_help_library(content.str());
  if (!parsed) return HMERR_READ_LIB_FILE;
  *library = std::move(*parsed);
  return 0;
}

}  // namespace pm
