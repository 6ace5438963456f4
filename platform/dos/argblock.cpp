// Splitting a program start's argument block into the program's arguments.
#include "dos/internal/argblock.h"

#include <cstring>

namespace dos {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::vector<std::string> split_arg_block(const char *block, const char *fallback_name) {
  std::vector<std::string> args;
  if (!block) {
    args.emplace_back(fallback_name);
    return args;
  }
  args.emplace_back(*block ? block : fallback_name);
  // The argument text begins just past the name's NUL and ends at its own NUL. Each blank is
  // skipped by itself, so runs of blanks give no words: "ls\0 -l\t x\0\0" gives ls, -l, x.
  for (const char *p = block + std::strlen(block) + 1; *p;) {
    if (is_blank(*p)) {
      ++p;
      continue;
    }
    const char *word = p;
    while (*p && !is_blank(*p)) ++p;
    args.emplace_back(word, p);
  }
  return args;
}

}  // namespace dos
