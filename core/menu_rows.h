#pragma once
// The rows of the Menu section that are not statements: the modifiers written in front of an
// option line's verb. The parser applies them, kelpdump --ctl writes them back from the
// option's bits, and the word lists and the generated boards of the tests draw on them.
#include <cstdint>
#include <span>
#include <string_view>

// A word in front of an option's verb: the bits it sets in the option's flags, or the area
// kind it offers the option in (the first such word narrows "every kind" down to it).
struct OptionModifier {
  std::string_view word;
  uint16_t flags = 0;
  uint8_t area_type = 0;
  std::string_view summary = {};
};

// In the order they are looked up; defined beside the parser of option lines.
std::span<const OptionModifier> option_modifiers();
