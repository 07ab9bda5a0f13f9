// The generic statement loop's steps that do not depend on the record, and the parameter
// record's heap texts read and written back.
#include "core/statement_rows.h"

#include <stdexcept>

#include "core/ascii.h"
#include "core/colour_value.h"
#include "core/control_file_reader.h"
#include "core/diagnostics.h"
#include "core/path_ops.h"
#include "core/prm_heap.h"
#include "core/run_state.h"
#include "core/statement_tables.h"
#include "core/value_parsers.h"

namespace {

bool is_word_blank(char c) {
  return c == ' ' || c == '\t' || c == '\n';
}

// The word of `text` at or after `at`, and `at` moved past it; empty at the end.
std::string_view next_word(std::string_view text, size_t& at) {
  while (at < text.size() && is_word_blank(text[at])) ++at;
  size_t start = at;
  while (at < text.size() && !is_word_blank(text[at])) ++at;
  return text.substr(start, at - start);
}

}  // namespace

std::string_view first_word(std::string_view line) {
  size_t at = 0;
  return next_word(line, at);
}

std::vector<std::string_view> split_keywords(std::string_view words, int keywords) {
  if (keywords > static_cast<int>(MOST_ROW_KEYWORDS))
    throw std::logic_error("a statement row of more keywords than a line's words are split into");
  std::vector<std::string_view> out;
  for (size_t at = 0; static_cast<int>(out.size()) < keywords;) out.push_back(next_word(words, at));
  return out;
}

std::optional<size_t> row_of_keywords(std::span<const RowKeywords> rows, std::string_view line,
                                      int& deepest) {
  // The line's words, split as far as some row's keywords reach.
  std::string_view line_words[MOST_ROW_KEYWORDS];
  size_t split = 0, at = 0;
  RowChoice choice;
  for (const RowKeywords& row : rows) {
    int matched = 0;
    for (std::string_view keyword : row.words) {
      if (static_cast<size_t>(matched) == split) line_words[split++] = next_word(line, at);
      if (!same_word(keyword, line_words[matched])) break;
      ++matched;
    }
    choice.offer(row.row, static_cast<int>(row.words.size()), matched);
  }
  deepest = choice.deepest();
  return choice.chosen();
}

// These walk the texts once rather than counting words from the start for each one: the
// second runs for every line of a section without an index of its rows, on the rows that
// share the line's first word.
int statement_word_count(std::string_view words) {
  int n = 0;
  for (size_t at = 0; !next_word(words, at).empty();) ++n;
  return n;
}

int keywords_matched(std::string_view words, int keywords, std::string_view line) {
  int n = 0;
  size_t in_words = 0, in_line = 0;
  while (n < keywords && same_word(next_word(words, in_words), next_word(line, in_line))) ++n;
  return n;
}

long number_value(std::string_view line, int at) {
  return parse_number(nth_word(line, at));
}

long priv_value(RunState& state, std::string_view line, int at, bool rest) {
  return priv_level_from_name(state, rest ? rest_from_word(line, at) : nth_word(line, at));
}

std::optional<long> choice_value(RunState& state, std::span<const ValueName> choices,
                                 std::string_view line, int at) {
  if (const ValueName* c = find_value_name(choices, nth_word(line, at))) return c->value;
  report_unknown_word(state, line, at);
  return std::nullopt;
}

uint16_t heap_text_value(RunState& state, std::string_view row_words, TextForm form, size_t cut,
                         bool offer_creation, std::string_view line, int at) {
  std::string_view word = nth_word(line, at);
  std::string_view rest = rest_from_word(line, at);
  auto cut_to = [&](std::string_view text) {
    if (cut == 0) return text;
    note_cut_text(state, "the text of '" + std::string(row_words) + "'", text, cut);
    return text.size() > cut ? text.substr(0, cut) : text;
  };
  switch (form) {
    case TextForm::Rest:
    case TextForm::RestBlanks:
    case TextForm::ProperCased:
      return heap_add_text(state, cut_to(rest));
    case TextForm::Unquoted:
      return heap_add_text(state, cut_to(remove_quotes(rest)));
    case TextForm::Word:
      return heap_add_text(state, cut_to(word));
    case TextForm::UpperWord:
      return heap_add_text(state, upper_cased(word));
    case TextForm::File:
    case TextForm::Qualified:
      return heap_add_file(state, rest);
    case TextForm::FileWord:
    case TextForm::QualifiedWord:
      return heap_add_file(state, word);
    case TextForm::Dir:
    case TextForm::RecordDir:
      return offer_creation ? add_dir_offering_creation(state, std::string(rest))
                            : heap_add_dir(state, std::string(rest));
    case TextForm::DirWord:
      return offer_creation ? add_dir_offering_creation(state, word) : heap_add_dir(state, word);
  }
  return 0;
}

std::string record_text_value(RunState& state, TextForm form, std::string_view line, int at) {
  bool one_word = form == TextForm::Word || form == TextForm::UpperWord ||
                  form == TextForm::FileWord || form == TextForm::QualifiedWord ||
                  form == TextForm::DirWord;
  std::string text(one_word ? nth_word(line, at) : rest_from_word(line, at));
  switch (form) {
    case TextForm::UpperWord:
      return upper_cased(text);
    case TextForm::Unquoted:
      return remove_quotes(text);
    case TextForm::Qualified:
    case TextForm::QualifiedWord:
      drop_trailing_blanks(text);
      if (!text.empty()) qualify_path(state, text);
      return text;
    case TextForm::RecordDir:
      drop_trailing_blanks(text);
      if (!text.empty()) check_dir_path(state, text, false);
      return text;
    default:
      return text;
  }
}

void store_record_text(RunState& state, std::span<uint8_t> field, TextForm form, size_t cut,
                       std::string_view line, int at) {
  std::string text = record_text_value(state, form, line, at);
  if (field.empty()) return;
  size_t most = cut != 0 ? std::min(cut, field.size() - 1) : field.size() - 1;
  note_cut_text(state, "the text of '" + std::string(nth_word(line, 1)) + "'", text, most);
  copy_bounded(field, std::string_view(text).substr(0, most));
}

long colour_value(RunState& state, std::string_view line, int at) {
  return colour_attribute(state, rest_from_word(line, at));
}

// The element's words as a sysop writes them ("Menu Name"), then its colours.
void print_colour(StatementOut& out, std::string_view field, long value, long default_value,
                  std::string_view words) {
  if (value == default_value) return;
  out.statement(field, proper_cased(words) + " " +
                           colour_value_words(static_cast<uint8_t>(value)));
}

std::string record_text(std::span<const uint8_t> field) {
  std::string text;
  for (uint8_t b : field) {
    if (b == 0) break;
    text.push_back(static_cast<char>(b));
  }
  return text;
}

void report_unknown_row_word(RunState& state, std::string_view line, int n) {
  report_unknown_word(state, line, n);
}

bool run_statement_rows(std::span<const PrmStatement> rows, RunState& state, std::string& line) {
  return run_statement_rows(rows, state, state.prm, state, line);
}

void print_heap_text(const PrmStatement& row, PrmStatementOut& out) {
  std::string_view name = field_name(row.field);
  uint16_t offset = static_cast<uint16_t>(field_value(out.prm(), row.field));
  if (row.cut != 0) {
    std::optional<std::string> text = out.heap_text(offset);
    if (text && kept_as_longer_than_cut(row, out, name, *text)) return;
  }
  if (!row.writer_default.empty() && out.stored_by_writer(row)) return;
  out.heap(name, offset, row.words, row.text);
}

void print_statement_rows(std::span<const PrmStatement> rows, PrmStatementOut& out) {
  print_statement_rows(rows, out.prm(), out.defaults(), out);
}
