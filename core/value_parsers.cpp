// The values several sections share: privilege levels with keys, message attributes, numbers.
#include "core/value_parsers.h"

#include <string>

#include "core/ascii.h"
#include "core/run_state.h"
#include "core/text_ops.h"

namespace {

bool starts_with_ignoring_case(std::string_view word, std::string_view prefix) {
  return word.size() >= prefix.size() && same_word(word.substr(0, prefix.size()), prefix);
}

}  // namespace

std::string_view priv_level_name(PrivLevel level) {
  // Level 4 has two spellings in the table and privel comes first, so it is swapped for privil
  // here.
  for (const PrivName& p : PRIV_NAMES)
    if (p.level == level) return p.name == "privel" ? "privil" : p.name;
  return {};
}

PrivLevel priv_level_from_name(RunState& state, std::string_view word) {
  // Only the first `compared` characters count, so text after them, such as /1A, is ignored. For
  // favored that is five, so Favorite matches as well.
  for (const PrivName& p : PRIV_NAMES)
    if (starts_with_ignoring_case(word, p.name.substr(0, p.compared))) return p.level;
  fatal(state,
        cformat("\a\nInvalid priv level `%s' on line %d of CTL file!\n",
                std::string(word).c_str(), line_number(state)),
        invalid_value_text(state, "privilege level", word, "Privilege levels"));
}

uint32_t lock_mask_from_text(RunState& state, std::string_view word) {
  size_t slash = word.find('/');
  if (slash == std::string_view::npos) return 0;
  uint32_t mask = 0;
  // Sysop/1A sets bit 0 for the 1 and bit 8 for the A, giving 0x101. Nothing after the slash gives
  // 0, and a second slash is fatal like any other invalid key.
  for (char c : word.substr(slash + 1)) {
    char u = ascii_upper(c);
    if (u >= '1' && u <= '8') {
      mask |= 1u << (u - '1');
    } else if (u >= 'A' && u <= 'X') {
      mask |= 1u << (8 + (u - 'A'));
    } else {
      fatal(state, cformat("Invalid lock `%c' on line %d of CTL file!\n", c, line_number(state)));
    }
  }
  return mask;
}

int msg_attr_from_name(RunState& state, std::string_view word) {
  for (const MessageAttribute& a : MESSAGE_ATTRIBUTES)
    if (same_word(word, a.name)) return a.code;
  fatal(state,
        cformat("\a\nInvalid attribute `%s' on line %d of CTL file!\n",
                std::string(word).c_str(), line_number(state)),
        invalid_value_text(state, "message attribute", word, "Message attributes"));
}

// Skips leading white space, takes one optional sign and stops at the first non-digit: "12abc"
// gives 12, and text without digits gives 0. Digits accumulate unsigned, so too long a number
// wraps instead of overflowing a signed type.
long parse_long(std::string_view word) {
  size_t i = 0;
  while (i < word.size() && (word[i] == ' ' || (word[i] >= '\t' && word[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < word.size() && (word[i] == '+' || word[i] == '-')) negative = word[i++] == '-';
  unsigned long value = 0;
  for (; i < word.size() && word[i] >= '0' && word[i] <= '9'; ++i)
    value = value * 10 + static_cast<unsigned long>(word[i] - '0');
  // Negated while unsigned: the most negative value has no positive counterpart.
  return static_cast<long>(negative ? 0 - value : value);
}

// Keeps the low 16 bits: 40000 becomes -25536 and 65535 becomes -1.
int16_t parse_number(std::string_view word) {
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<unsigned long>(parse_long(word))));
}
