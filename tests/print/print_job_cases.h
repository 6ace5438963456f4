// Reports and the exact bytes that printing them delivers, the same to a file and to
// a queue: escape sequences restored at their markers, one form feed per separator,
// CR LF behind every other line.
#ifndef PELORIN_TESTS_PRINT_PRINT_JOB_CASES_H
#define PELORIN_TESTS_PRINT_PRINT_JOB_CASES_H

#include <string>
#include <vector>

struct PrintJobCase {
  const char *name;
  std::string report;   // what the report program writes into the pipe
  std::string printed;  // what reaches the destination
};

inline std::vector<PrintJobCase> print_job_cases() {
  using namespace std::string_literals;
  // A line longer than a list item holds, with sequences on both sides of each cut.
  std::string long_line;
  for (int i = 0; i < 400; ++i) long_line += "\x1b(s" + std::to_string(i % 10) + "B" + "col" + std::to_string(i) + " ";
  return {
      {"two lines, the first with a sequence, the second after a form feed",
       "\x1b" "EHello\n\fWorld\n", "\x1b" "EHello\r\n" "\r\n" "\f" "World\r\n"},
      {"sequences of several kinds restored in order",
       "\x1b" "E\x1b(10U\x1b(s0p12h10v0s0b3T" "Title\x1b&l1O\n" "plain\n" "\x1b*c5A\x1b" "=end\n",
       "\x1b" "E\x1b(10U\x1b(s0p12h10v0s0b3T" "Title\x1b&l1O\r\n" "plain\r\n" "\x1b*c5A\x1b" "=end\r\n"},
      {"form feeds inside, alone and at the end of lines",
       "a\fb\n\f\nc\f\n", "a\r\n\fb\r\n" "\r\n\f\r\n" "c\r\n\f\r\n"},
      {"a report line that draws the separator's rule prints as text",
       "\xC6\xCD\xCD\xCD\xB5 rule\n\xC6\xCD\n", "\xC6\xCD\xCD\xCD\xB5 rule\r\n\xC6\xCD\r\n"},
      {"a long line split into several items prints whole", long_line + "\nnext\n", long_line + "\r\nnext\r\n"},
      {"literal 0xFF bytes print unchanged beside sequences",
       "\xFF" "a\xFF\x1b" "Eb\xFF\n\xFF\xFF\n", "\xFF" "a\xFF\x1b" "Eb\xFF\r\n\xFF\xFF\r\n"},
  };
}

#endif
