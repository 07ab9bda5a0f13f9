// The Colours section: each statement names a screen element (two words) and gives its colour.
// Its rows are the colour table's elements, one a slot, each of the colour form.
#include <array>

#include "core/control_file_reader.h"
#include "core/run_state.h"
#include "core/section_parsers.h"
#include "core/statement_tables.h"
#include "sections/sections_state.h"

namespace {

constexpr auto COLOUR_STATEMENTS = [] {
  std::array<ColourStatement, COLOUR_SLOTS> rows{};
  for (size_t slot = 0; slot < COLOUR_SLOTS; ++slot)
    rows[slot] = {.words = COLOUR_ELEMENTS[slot].name,
                  .form = ValueForm::Colour,
                  .field = {.named = COLOUR_ELEMENTS[slot].name},
                  .summary = "the screen element's colour: a colour, \"on\" and a background "
                             "colour, \"blink\""};
  return rows;
}();

}  // namespace

std::span<const ColourStatement> colour_statements() {
  return COLOUR_STATEMENTS;
}

// A line that names no element is reported by both its first words, as the element it names.
void parse_colours_section(RunState& state, ControlFile& file, std::string_view) {
  statement_loop(state, file, [&](std::string& line, std::string_view) {
    int deepest = 0;
    if (const ColourStatement* row = statement_row_of(COLOUR_STATEMENTS, line, deepest)) {
      run_statement_row(*row, state, state.sections->colours, state, line);
    } else {
      std::string element = std::string(nth_word(line, 1)) + " " + std::string(nth_word(line, 2));
      report_unknown_statement(state, line_number(state), element);
    }
    return true;
  });
}
