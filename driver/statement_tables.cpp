/*
 * Looks a statement's word up in a keyword table and runs its handler, or reports the word as
 * unknown.
 */
#include "driver/statement_tables.h"

#include "driver/control_file_reader.h"
#include "driver/run_state.h"

bool run_keyword(std::span<const Keyword> keywords, RunState& state, std::string& line,
                 std::string_view word) {
  const Keyword* keyword = find_row(keywords, word);
  if (keyword == nullptr) return false;
  keyword->handle(state, line);
  return true;
}

void report_unknown_word(RunState& state, std::string_view line, int n) {
  report_unknown_statement(state, line_number(state), nth_word(line, n));
}

// Keeps the low eight bits: 258 gives 2, -1 gives 255.
uint8_t low_byte(int16_t value) { return static_cast<uint8_t>(static_cast<uint16_t>(value)); }
