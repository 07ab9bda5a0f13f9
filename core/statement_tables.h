#pragma once
// Keyword tables for section parsers: a statement is one row (its word and what it does), and
// a sub-keyword that picks a value or a field is one row of a table of its own. Also the small
// steps several sections' statements share.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/statement_rows.h"
#include "core/text_ops.h"

struct RunState;
struct PrmRecord;

// The rows of the sections that set the parameter record, each defined beside its parser.
std::span<const PrmStatement> system_statements();
std::span<const PrmStatement> equipment_statements();
std::span<const PrmStatement> matrix_statements();
std::span<const PrmStatement> session_statements();
std::span<const PrmStatement> reader_statements();
std::span<const PrmStatement> language_statements();

// A statement of a section: its first word and its handler, which gets the cleaned line.
struct Keyword {
  std::string_view word;
  void (*handle)(RunState& state, std::string& line);
};

// A word that selects a number.
struct WordValue {
  std::string_view word;
  int value;
};

// A word that selects a text field (a heap offset) of the parameter record.
struct WordField {
  std::string_view word;
  uint16_t PrmRecord::*field;
};

// A word that selects a signed 16-bit field (a number or a level) of the parameter record.
struct WordLevelField {
  std::string_view word;
  int16_t PrmRecord::*field;
};

// The first row whose word equals `word` without regard to case, or null.
template <class Row>
const Row* find_row(std::span<const Row> rows, std::string_view word) {
  for (const Row& row : rows)
    if (same_word(row.word, word)) return &row;
  return nullptr;
}

// The entry whose name equals `word` without regard to case, or null.
const ValueName* find_value_name(std::span<const ValueName> names, std::string_view word);

// Whether `word` equals one of `words` without regard to case.
bool is_one_of(std::string_view word, std::span<const std::string_view> words);

// Runs the statement of `word` from the table; false when no row matches.
bool run_keyword(std::span<const Keyword> keywords, RunState& state, std::string& line,
                 std::string_view word);

// The "Unknown statement" warning naming word n of the line.
void report_unknown_word(RunState& state, std::string_view line, int n);

// Sets `bit` of a flag field when word n of the line is `word`; otherwise reports word n.
void set_bit_if_word(RunState& state, std::string_view line, int n, std::string_view word,
                     uint16_t PrmRecord::*field, uint16_t bit);

// Stores a directory with heap_add_dir and, when it does not exist, offers to create it.
uint16_t add_dir_offering_creation(RunState& state, std::string_view dir);

// The low 8 bits of a number, as the byte fields of the record keep it.
uint8_t low_byte(int16_t value);
