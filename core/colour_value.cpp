// A colour value's words read into a text attribute and written back.
#include "core/colour_value.h"

#include "core/console.h"
#include "core/control_file_reader.h"
#include "core/diagnostics.h"
#include "core/run_state.h"
#include "core/statement_tables.h"
#include "core/text_ops.h"
#include "formats/colour_table.h"

namespace {

uint8_t colour_number(RunState& state, std::string_view word) {
  if (const ValueName* c = find_value_name(COLOUR_NAMES, word))
    return static_cast<uint8_t>(c->value);
  warn(state, cformat("\n\aInvalid colour `%s'\n", std::string(word).c_str()),
       invalid_value_text(state, "colour", word, "Colours section"));
  return 0;
}

}  // namespace

uint8_t colour_attribute(RunState& state, std::string_view value) {
  uint8_t attribute = 0;
  for (int n = 1;; ++n) {
    std::string_view token = nth_word(value, n);
    if (token.empty()) return attribute;
    if (is_one_of(token, COLOUR_BLINK_WORDS)) {
      attribute |= COLOUR_BLINK;
    } else if (same_word(token, COLOUR_ON)) {
      std::string_view background = nth_word(value, n + 1);
      if (background.empty()) return attribute;
      ++n;
      uint8_t number = colour_number(state, background);
      attribute = static_cast<uint8_t>((attribute & ~COLOUR_BACKGROUND) |
                                       ((number << COLOUR_BACKGROUND_SHIFT) & COLOUR_BACKGROUND));
    } else {
      attribute = static_cast<uint8_t>((attribute & ~COLOUR_FOREGROUND) |
                                       (colour_number(state, token) & COLOUR_FOREGROUND));
    }
  }
}

std::string colour_value_words(uint8_t attribute) {
  std::string words =
      std::string(colour_name(attribute & COLOUR_FOREGROUND)) + " " + std::string(COLOUR_ON) +
      " " + std::string(colour_name((attribute & COLOUR_BACKGROUND) >> COLOUR_BACKGROUND_SHIFT));
  if (attribute & COLOUR_BLINK) words += " Blink";
  return words;
}
