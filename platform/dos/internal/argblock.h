// The argument block of a program start ("name\0argument text\0\0") as the list of
// arguments that the started program receives.
#ifndef PELORIN_DOS_INTERNAL_ARGBLOCK_H
#define PELORIN_DOS_INTERNAL_ARGBLOCK_H

#include <string>
#include <vector>

namespace dos {

// The program name first (fallback when the block is null or its name empty), then
// the words of the argument text split at blanks (space, tab); runs of blanks give
// no empty words, and nothing is quoted or escaped.
std::vector<std::string> split_arg_block(const char *block, const char *fallback_name);

}  // namespace dos

#endif
