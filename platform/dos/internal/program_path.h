// Where a program start finds a program file that is named without a directory.
#ifndef PELORIN_DOS_INTERNAL_PROGRAM_PATH_H
#define PELORIN_DOS_INTERNAL_PROGRAM_PATH_H

#include <string>

namespace dos {

// The path of the program to start for name, or empty when none is found. A name
// with a '/' is the path itself. A bare name is looked up in the calling program's
// own directory, then in the directories of PATH (unset: the system's default
// path); in each of the two, first as given, then in lower case without an ".exe"
// ending. Only regular files that this process may execute count.
std::string find_program(const std::string &name);

}  // namespace dos

#endif
