// The viewer's argument block, byte for byte, and the arguments that the viewer
// receives from it after the program start splits it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/view_param.h"
#include "dos/internal/argblock.h"

namespace {

struct ParamCase {
  const char *device;
  const char *title;
  std::string block;  // up to and including the final NUL
  std::vector<std::string> args;  // what the viewer reads, program name left out
};

using namespace std::string_literals;

const ParamCase kCases[] = {
    {nullptr, nullptr, "Pelorin.Exe\0\0"s, {}},
    {"", "", "Pelorin.Exe\0\0"s, {}},
    {"", nullptr, "Pelorin.Exe\0\0"s, {}},
    {nullptr, "", "Pelorin.Exe\0\0"s, {}},
    {"LPT1", "Weekly sales", "Pelorin.Exe\0-LPT1 -- Weekly sales\0\0"s, {"-LPT1", "--", "Weekly", "sales"}},
    {"+LASER", nullptr, "Pelorin.Exe\0 +LASER\0\0"s, {"+LASER"}},
    {"@LASER", "", "Pelorin.Exe\0 @LASER\0\0"s, {"@LASER"}},
    {"-LPT1", nullptr, "Pelorin.Exe\0 -LPT1\0\0"s, {"-LPT1"}},
    {"/LPT1", nullptr, "Pelorin.Exe\0 /LPT1\0\0"s, {"/LPT1"}},
    {"/C:\\OUT.TXT", "Stock", "Pelorin.Exe\0 /C:\\OUT.TXT -- Stock\0\0"s, {"/C:\\OUT.TXT", "--", "Stock"}},
    {nullptr, "Weekly sales", "Pelorin.Exe\0-- Weekly sales\0\0"s, {"--", "Weekly", "sales"}},
    {"", "Weekly sales", "Pelorin.Exe\0-- Weekly sales\0\0"s, {"--", "Weekly", "sales"}},
    // Runs of blanks, and blanks at either end, do not survive the split.
    {nullptr, "  Monthly   sales  ", "Pelorin.Exe\0--   Monthly   sales  \0\0"s, {"--", "Monthly", "sales"}},
    {"Q1", "a\tb", "Pelorin.Exe\0-Q1 -- a\tb\0\0"s, {"-Q1", "--", "a", "b"}},
    // A blank in the device splits it: the rest becomes title words.
    {"My Printer", "Sales", "Pelorin.Exe\0-My Printer -- Sales\0\0"s, {"-My", "Printer", "--", "Sales"}},
    // Title words come after a lone "--", so the viewer never takes one with a
    // destination prefix for a destination.
    {"LPT1", "Sales +Q2", "Pelorin.Exe\0-LPT1 -- Sales +Q2\0\0"s, {"-LPT1", "--", "Sales", "+Q2"}},
    {nullptr, "-- x", "Pelorin.Exe\0-- -- x\0\0"s, {"--", "--", "x"}},
    // Nothing is quoted or escaped.
    {"\"a b\"", "$(x) 'y'", "Pelorin.Exe\0-\"a b\" -- $(x) 'y'\0\0"s, {"-\"a", "b\"", "--", "$(x)", "'y'"}},
};

std::string printable(const std::string &bytes) {
  std::string out;
  for (char c : bytes) out += c == '\0' ? std::string("\\0") : std::string(1, c);
  return out;
}

TEST(ViewParam, BlockAndArgumentsForEachDeviceAndTitle) {
  for (const ParamCase &c : kCases) {
    SCOPED_TRACE(printable(c.block));
    std::vector<char> param = view_make_param("Pelorin.Exe", c.device, c.title);
    ASSERT_GE(param.size(), c.block.size());
    EXPECT_EQ(printable(std::string(param.data(), c.block.size())), printable(c.block));
    for (size_t i = c.block.size(); i < param.size(); ++i) EXPECT_EQ(param[i], '\0') << "byte " << i;

    std::vector<std::string> args = dos::split_arg_block(param.data(), "fallback");
    ASSERT_FALSE(args.empty());
    EXPECT_EQ(args[0], "Pelorin.Exe");
    EXPECT_EQ(std::vector<std::string>(args.begin() + 1, args.end()), c.args);
  }
}

TEST(ViewParam, NullBlockStartsTheProgramByNameAlone) {
  EXPECT_EQ(dos::split_arg_block(nullptr, "pelorin"), std::vector<std::string>{"pelorin"});
}

}  // namespace
