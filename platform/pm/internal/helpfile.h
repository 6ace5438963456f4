// Help libraries: finding a help file and reading its panels. The format is ours, a
// UTF-8 text file:
//
//   @pelorin-help 1            the first line, always
//   # a comment                lines that start with '#' are skipped everywhere
//   @panel 10005 Report list   starts panel 10005 (1 to 65535) with its title
//   Text of the panel,         every other line is panel text, kept as written;
//   as many lines as needed.   blank lines at a panel's start and end are dropped
//
// A file that breaks these rules (no first line, a line starting with '@' that is
// not a panel line, text before the first panel, a number twice, no panel at all)
// is not a help library.
#ifndef PELORIN_PM_INTERNAL_HELPFILE_H
#define PELORIN_PM_INTERNAL_HELPFILE_H

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "pm/pmwin.h"

namespace pm {

struct HelpPanelText {
  std::string title;
  std::string text;
};
using HelpLibrary = std::map<USHORT, HelpPanelText>;

std::optional<HelpLibrary> parse_help_library(std::string_view content);

// Where the library `name` is: as given when it has a '/', else the first of
// program_dir/../share/pelorin (as installed, and in the build tree) and the
// directories of help_path (':' between them) that has it. Empty when none has.
std::string find_help_library(const std::string &name, const std::string &program_dir, const char *help_path);

// Finds and reads the library, with the program's own directory and $HELP. Returns 0,
// HMERR_OPEN_LIB_FILE (not found, or cannot be opened) or HMERR_READ_LIB_FILE (cannot
// be read, or is not a help library).
ULONG load_help_library(const char *name, HelpLibrary *library);

}  // namespace pm

#endif
