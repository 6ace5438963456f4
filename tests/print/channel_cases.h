// The bytes that the output channel must deliver, the same for a queue and a file: a
// table of writes and the exact bytes that reach the destination.
#ifndef PELORIN_TESTS_PRINT_CHANNEL_CASES_H
#define PELORIN_TESTS_PRINT_CHANNEL_CASES_H

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "viewer/ViewOut.h"

// One write: a line for out_string, or nullopt for out_page.
using ChannelWrite = std::optional<std::string>;
inline const ChannelWrite kPage = std::nullopt;

struct ChannelCase {
  std::string name;  // also the job title on a queue
  std::vector<ChannelWrite> writes;
  std::string expected;
};

inline std::ostream &operator<<(std::ostream &out, const ChannelCase &c) { return out << c.name; }

inline std::vector<ChannelCase> channel_cases() {
  return {
      {"three lines and a page break",
       {"line 1", "line 2", kPage, "line 3"},
       "line 1\r\nline 2\r\n\fline 3\r\n"},
      {"page break first and last", {kPage, "body", kPage}, "\fbody\r\n\f"},
      {"only a page break", {kPage}, "\f"},
      {"empty lines", {"", "a", ""}, "\r\na\r\n\r\n"},
      {"escape sequences and bytes above 0x7F",
       {"\x1b(s3B\x80\xc6\xcd\xb5\xff", "\x1b" "E\x7f\x01"},
       "\x1b(s3B\x80\xc6\xcd\xb5\xff\r\n\x1b" "E\x7f\x01\r\n"},
      {"a line ends at its first NUL", {std::string("kept\0lost", 9), "next"}, "kept\r\nnext\r\n"},
      {"a line of 1535 bytes", {std::string(1535, 'x')}, std::string(1535, 'x') + "\r\n"},
  };
}

// The case's name as a test name: letters and digits only.
inline std::string channel_case_id(const testing::TestParamInfo<ChannelCase> &info) {
  std::string id;
  for (char c : info.param.name)
    if (std::isalnum(static_cast<unsigned char>(c))) id += c;
  return id;
}

// Sends the case's writes through the open channel.
inline void write_case(const ChannelCase &c) {
  for (const ChannelWrite &w : c.writes) {
    if (w)
      out_string(w->c_str());
    else
      out_page();
  }
}

#endif
