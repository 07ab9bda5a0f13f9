// Privilege levels, keys, attributes and numbers, with their fatal messages.
#include "core/value_parsers.h"

#include <gtest/gtest.h>

#include "test_support.h"

using kelp_test::CapturedRun;

// A word needs only to begin with the compared part of a level's name, so favor and favorites both
// give 5, and keys after a slash are ignored. Too short a word, such as sys, is fatal.
TEST(ValueParsers, PrivilegeLevelsByTheirComparedPrefixes) {
  const std::pair<const char*, int> cases[] = {
      {"SYSOP", 10},      {"sysop", 10},     {"SysOp/AB", 10}, {"Favored", 5},   {"favor", 5},
      {"favorites", 5},   {"privel", 4},     {"privilege", 4}, {"Privileged", 4}, {"twit", -2},
      {"hidden", 11},     {"asstsysop", 8},  {"clerk", 7},     {"extra", 6},     {"worthy", 3},
      {"normal/1A", 2},   {"limited", 1},    {"disgrace", 0}};
  CapturedRun run;
  for (auto [word, level] : cases)
    EXPECT_EQ(priv_level_from_name(run.state, word), level) << word;
  run.state.ctl_line_number = 12;
  EXPECT_THROW(priv_level_from_name(run.state, "sys"), FatalError);
  EXPECT_EQ(run.output, "\a\nInvalid priv level `sys' on line 12 of CTL file!\n");
}

// The digits 1 to 8 stand for bits 0 to 7 and the letters A to X for bits 8 to 31, in either case.
// That fills the 32 bits, which is why 9 and Y are refused. No slash, or nothing after it, gives
// an empty mask.
TEST(ValueParsers, LockMasks) {
  CapturedRun run;
  RunState& st = run.state;
  EXPECT_EQ(lock_mask_from_text(st, "normal/1X"), (1u << 0) | (1u << 31));
  EXPECT_EQ(lock_mask_from_text(st, "normal/8ab"), (1u << 7) | (1u << 8) | (1u << 9));
  EXPECT_EQ(lock_mask_from_text(st, "normal/"), 0u);
  EXPECT_EQ(lock_mask_from_text(st, "normal"), 0u);
  st.ctl_line_number = 3;
  for (auto [word, message] : {std::pair{"normal/9", "Invalid lock `9' on line 3 of CTL file!\n"},
                               std::pair{"normal/y", "Invalid lock `y' on line 3 of CTL file!\n"}}) {
    // Each bad word has its own run, so its output holds one message only.
    CapturedRun bad;
    bad.state.ctl_line_number = 3;
    EXPECT_THROW(lock_mask_from_text(bad.state, word), FatalError);
    EXPECT_EQ(bad.output, message);
  }
}

TEST(ValueParsers, MessageAttributes) {
  CapturedRun run;
  EXPECT_EQ(msg_attr_from_name(run.state, "CRASH"), 1);
  EXPECT_EQ(msg_attr_from_name(run.state, "UpdateRequest"), 15);
  EXPECT_EQ(msg_attr_from_name(run.state, "fromfile"), ATTR_FROM_FILE);
  // Attributes must match as whole words, unlike the privilege levels.
  EXPECT_THROW(msg_attr_from_name(run.state, "crashmail"), FatalError);
  EXPECT_EQ(run.output, "\a\nInvalid attribute `crashmail' on line 0 of CTL file!\n");
}

TEST(ValueParsers, NumbersAsAtoiWithSixteenBitWrap) {
  // The low 16 bits are read as a signed number: 70000 less 65536 is 4464, and 65535 becomes -1.
  // Leading blanks and a sign are accepted, and reading stops at the first character that is no
  // digit.
  const std::pair<const char*, int> cases[] = {
      {"-12x", -12}, {"  -12x", -12}, {"x12", 0}, {"70000", 4464}, {"+7", 7},
      {"", 0},       {"32768", -32768}, {"65535", -1}, {"\t 42", 42},
      // far past any width: still only the low 16 bits count, with no overflow on the way
      {"-9223372036854775808", 0}, {"-18446744073709551617", -1}};
  for (auto [word, value] : cases) EXPECT_EQ(parse_number(word), value) << word;
}
