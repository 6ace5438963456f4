// Reading a help library's text into panels (the format is described in
// internal/helpfile.h).
#include <charconv>

#include "pm/internal/helpfile.h"

namespace pm {
namespace {

// Every library must begin with this exact line, after a trailing CR is dropped; anything else
// rejects the whole file.
constexpr std::string_view kFirstLine = "@pelorin-help 1";
constexpr std::string_view kPanelLine = "@panel ";

// Only spaces and tabs are stripped from both ends; an empty or all-blank view gives an empty
// view.
std::string_view trim(std::string_view s) {
  const char *blanks = " \t";
  size_t first = s.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

// "10005 Report list" -> panel number and title; false unless both are there.
bool parse_panel_line(std::string_view rest, USHORT *number, std::string_view *title) {
  // The panel number ends at the first space or tab, so a line holding only "10005" is refused.
  size_t end = rest.find_first_of(" \t");
  if (end == std::string_view::npos) return false;
  unsigned value = 0;
  auto [ptr, ec] = std::from_chars(rest.data(), rest.data() + end, value);
  // The whole token must be digits, so "10x Title" fails; 0 and values above 0xFFFF are refused,
  // which keeps the number within a USHORT.
  if (ec != std::errc() || ptr != rest.data() + end || value == 0 || value > 0xFFFF) return false;
  *number = static_cast<USHORT>(value);
  *title = trim(rest.substr(end));
  return !title->empty();
}

// Panel text without the blank lines at its start and end.
std::string trim_blank_lines(const std::string &text) {
  // Skips whole blank lines at the start. A final line with no newline stops the loop, and an
  // empty result is then left to the check on last.
  size_t first = 0;
  while (first < text.size()) {
    size_t eol = text.find('\n', first);
    if (eol == std::string::npos || !trim(std::string_view(text).substr(first, eol - first)).empty()) break;
    first = eol + 1;
  }
  // Traced: "\n  \nHello  \n\n" gives first=4 and last at 'o', and the result is "Hello  ". The
  // last text line is kept with its blanks but without its newline.
  size_t last = text.find_last_not_of(" \t\n");
  if (last == std::string::npos || last < first) return {};
  size_t eol = text.find('\n', last);
  return text.substr(first, (eol == std::string::npos ? text.size() : eol) - first);
}

}  // namespace

std::optional<HelpLibrary> parse_help_library(std::string_view content) {
  HelpLibrary library;
  HelpPanelText *current = nullptr;
  bool first = true;
  while (!content.empty()) {
    size_t eol = content.find('\n');
    std::string_view line = content.substr(0, eol);
    content.remove_prefix(eol == std::string_view::npos ? content.size() : eol + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    if (first) {
      if (line != kFirstLine) return std::nullopt;
      first = false;
    } else if (line.starts_with('#')) {
      continue;
    } else if (line.starts_with('@')) {
      USHORT number;
      std::string_view title;
      if (!line.starts_with(kPanelLine) || !parse_panel_line(line.substr(kPanelLine.size()), &number, &title))
        return std::nullopt;
      // try_emplace leaves an existing entry in place, so a repeated panel number shows up as
      // added == false and rejects the library.
      auto [it, added] = library.try_emplace(number, HelpPanelText{std::string(title), {}});
      if (!added) return std::nullopt;
      current = &it->second;
    } else if (current) {
      current->text.append(line).push_back('\n');
    } else if (!trim(line).empty()) {
      return std::nullopt;  // text that belongs to no panel
    }
  }
  if (library.empty()) return std::nullopt;
  // Blank lines between panels were appended to the panel before them, and this trimming removes
  // them.
  for (auto &[number, panel] : library) panel.text = trim_blank_lines(panel.text);
  return library;
}

}  // namespace pm
