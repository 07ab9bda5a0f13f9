// A section's keyword table run on a statement line, and the small steps several sections'
// statements share.
#include "core/statement_tables.h"

#include "core/control_file_reader.h"
#include "core/path_ops.h"
#include "core/run_state.h"

const ValueName* find_value_name(std::span<const ValueName> names, std::string_view word) {
  for (const ValueName& n : names)
    if (same_word(n.name, word)) return &n;
  return nullptr;
}

bool is_one_of(std::string_view word, std::span<const std::string_view> words) {
  for (std::string_view w : words)
    if (same_word(word, w)) return true;
  return false;
}

void report_unknown_word(RunState& state, std::string_view line, int n) {
  report_unknown_statement(state, line_number(state), nth_word(line, n));
}

uint16_t add_dir_offering_creation(RunState& state, std::string_view dir) {
  uint16_t offset = heap_add_dir(state, dir);
  // The check and the prompt use the directory as the heap now holds it, not the argument as
  // passed.
  std::string stored = heap_string(state.heap, offset);
  if (!dir_exists(stored)) create_dir_prompt(state, stored);
  return offset;
}

// Higher bits are dropped without a check: 300 (0x012C) gives 44, and -1 gives 255.
uint8_t low_byte(int16_t value) {
  return static_cast<uint8_t>(static_cast<uint16_t>(value));
}
