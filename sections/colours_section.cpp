// The Colours section: each statement names a screen element (two words) and gives its colour.
#include "core/control_file_reader.h"
#include "core/run_state.h"
#include "core/section_parsers.h"
#include "core/statement_tables.h"
#include "sections/sections_state.h"

namespace {

constexpr uint8_t BLINK = 0x80;

// Looked up in this order, so "grey" is found before "gray".
constexpr WordValue COLOUR_WORDS[] = {
    {"black", 0},         {"blue", 1},      {"green", 2},       {"cyan", 3},       {"red", 4},
    {"magenta", 5},       {"brown", 6},     {"grey", 7},        {"gray", 7},       {"darkgrey", 8},
    {"darkgray", 8},      {"lightblue", 9}, {"lightgreen", 10}, {"lightcyan", 11}, {"lightred", 12},
    {"lightmagenta", 13}, {"yellow", 14},   {"white", 15},
};

// An unknown word is reported and counts as black.
uint8_t colour_number(RunState& state, std::string_view word) {
  if (const WordValue* c = find_row<WordValue>(COLOUR_WORDS, word))
    return static_cast<uint8_t>(c->value);
  warn(state, cformat("\n\aInvalid colour `%s'\n", std::string(word).c_str()),
       invalid_value_text(state, "colour", word, "Colours section"));
  return 0;
}

// Tokens in any order: the last foreground and the last background ("on" <colour>) win, and
// "blink" sets the blink bit. A bright background keeps only its low three bits.
uint8_t evaluate_colour(RunState& state, std::string_view value) {
  uint8_t attribute = 0;
  for (int n = 1;; ++n) {
    std::string_view token = nth_word(value, n);
    if (token.empty()) return attribute;
    if (same_word(token, "blink") || same_word(token, "blinking")) {
      attribute |= BLINK;
    } else if (same_word(token, "on")) {
      std::string_view background = nth_word(value, n + 1);
      if (background.empty()) return attribute;
      ++n;
      attribute = static_cast<uint8_t>((attribute & 0x8F) |
                                       ((colour_number(state, background) & 0x07) << 4));
    } else {
      attribute = static_cast<uint8_t>((attribute & 0xF0) | colour_number(state, token));
    }
  }
}

}  // namespace

void parse_colours_section(RunState& state, ControlFile& file, std::string_view) {
  statement_loop(state, file, [&](std::string& line, std::string_view) {
    std::string element = std::string(nth_word(line, 1)) + " " + std::string(nth_word(line, 2));
    for (size_t slot = 0; slot < COLOUR_SLOTS; ++slot) {
      if (same_word(COLOUR_ELEMENTS[slot].name, element)) {
        state.sections->colours.slots[slot] = evaluate_colour(state, rest_from_word(line, 3));
        return true;
      }
    }
    report_unknown_statement(state, line_number(state), element);
    return true;
  });
}
