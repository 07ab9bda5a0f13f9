#pragma once
// The statement tables of the sections, and the small steps several sections' statements
// share: a sub-keyword that picks a value is one row of a table of its own.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/statement_rows.h"
#include "core/text_ops.h"
#include "formats/colour_table.h"
#include "formats/protocol_record.h"

struct RunState;
struct PrmRecord;

// The rows of the sections that set the parameter record, each defined beside its parser.
// Editors and the language server read them too: words, form, field and summary.
std::span<const PrmStatement> system_statements();
std::span<const PrmStatement> equipment_statements();
std::span<const PrmStatement> matrix_statements();
std::span<const PrmStatement> session_statements();
std::span<const PrmStatement> reader_statements();
std::span<const PrmStatement> language_statements();

// The rows of a Protocol section, over the protocol's record.
using ProtocolStatement = StatementRow<ProtocolRecord, RunState>;
std::span<const ProtocolStatement> protocol_statements();

// The rows of the Colours section, one for each screen element, over the colour table.
using ColourStatement = StatementRow<ColourTable, RunState>;
std::span<const ColourStatement> colour_statements();

// Those sections' rows in the order a control file gives the sections.
using PrmRows = std::span<const PrmStatement> (*)();
inline constexpr PrmRows PRM_SECTIONS[] = {system_statements,  equipment_statements,
                                           matrix_statements,  session_statements,
                                           language_statements, reader_statements};

// A word that selects a number.
struct WordValue {
  std::string_view word;
  int value;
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

// The "Unknown statement" warning naming word n of the line.
void report_unknown_word(RunState& state, std::string_view line, int n);

// Stores a directory with heap_add_dir and, when it does not exist, offers to create it.
uint16_t add_dir_offering_creation(RunState& state, std::string_view dir);

// The low 8 bits of a number, as the byte fields of the record keep it.
uint8_t low_byte(int16_t value);
