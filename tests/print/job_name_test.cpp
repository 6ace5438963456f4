// Job names made from titles: control characters replaced, cut on a UTF-8 boundary.
#include "spl/job_name.h"

#include <gtest/gtest.h>

namespace {

TEST(JobName, ReplacesControlCharactersAndCutsOnACharacterBoundary) {
  const std::string a254(254, 'a');
  struct Case {
    std::string title, expected;
  } cases[] = {
      {"", ""},
      {"Monthly report", "Monthly report"},
      {"line\nbreak\ttab\x1b\x7f", "line break tab  "},
      {"M\xc3\xa4rz \xe2\x82\xac", "M\xc3\xa4rz \xe2\x82\xac"},
      {std::string(300, 'x'), std::string(255, 'x')},
      {a254 + "\xc3\xa4", a254},                 // a two-byte character across the limit
      {a254 + "\xe2\x82\xac", a254},             // a three-byte one
      {a254 + "b\xc3\xa4", a254 + "b"},          // the limit right after a whole character
      {"a\xfe\xff", "a\xfe\xff"},                // other bytes pass unchanged
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.title);
    EXPECT_EQ(spl::job_name(c.title.c_str()), c.expected);
  }
  EXPECT_EQ(spl::job_name(nullptr), "");
}

}  // namespace
