#pragma once
// The values several sections share: privilege levels with keys, message attributes, numbers.
#include <cstdint>
#include <string_view>

#include "formats/privilege_levels.h"

struct RunState;

constexpr int ATTR_FROM_FILE = -22;

struct PrivName {
  std::string_view name;
  size_t compared;
  PrivLevel level;
};

// In the order they are compared.
inline constexpr PrivName PRIV_NAMES[] = {
    {"hidden", 6, 11},   {"sysop", 5, 10},   {"asstsysop", 9, 8}, {"clerk", 5, 7},
    {"extra", 5, 6},     {"favored", 5, 5},  {"privel", 6, 4},    {"privil", 6, 4},
    {"worthy", 6, 3},    {"normal", 6, 2},   {"limited", 7, 1},   {"disgrace", 8, 0},
    {"twit", 4, -2}};

// The level's table name, or nothing for a value no name gives (such as 9).
std::string_view priv_level_name(PrivLevel level);

PrivLevel priv_level_from_name(RunState& state, std::string_view word);
// The keys after the first slash of a word: 1 to 8 are bits 0 to 7, A to X bits 8 to 31.
uint32_t lock_mask_from_text(RunState& state, std::string_view word);
// The message attributes by name, with the bit number each stands for.
struct MessageAttribute {
  std::string_view name;
  int code;
};
inline constexpr MessageAttribute MESSAGE_ATTRIBUTES[] = {
    {"private", 0},      {"crash", 1},          {"fileattach", 4},
    {"killsent", 7},     {"hold", 9},           {"filerequest", 11},
    {"updaterequest", 15}, {"fromfile", ATTR_FROM_FILE}};

int msg_attr_from_name(RunState& state, std::string_view word);
// Decimal as atoi reads it, wrapped to 16 bits; never fails.
int16_t parse_number(std::string_view word);
// The same conversion without the wrap, for the callers that test a range first.
long parse_long(std::string_view word);
