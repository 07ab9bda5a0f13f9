// The generic statement loop over a section's rows, and each form's inverse for kelpdump.
#include "core/statement_rows.h"

#include "core/ascii.h"
#include "core/control_file_reader.h"
#include "core/prm_heap.h"
#include "core/run_state.h"
#include "core/statement_tables.h"
#include "core/value_parsers.h"

namespace {

int word_count(std::string_view words) {
  int n = 0;
  while (!nth_word(words, n + 1).empty()) ++n;
  return n;
}

// How many of the row's keywords the line's first words match.
int words_matched(const PrmStatement& row, std::string_view line) {
  int keywords = keyword_count(row);
  int n = 0;
  while (n < keywords && same_word(nth_word(row.words, n + 1), nth_word(line, n + 1))) ++n;
  return n;
}

void store_number(RunState& state, const PrmField& field, long value) {
  if (field.u8 != nullptr) state.prm.*field.u8 = static_cast<uint8_t>(value);
  if (field.i16 != nullptr) state.prm.*field.i16 = static_cast<int16_t>(value);
  if (field.u16 != nullptr) state.prm.*field.u16 = static_cast<uint16_t>(value);
}

uint16_t store_text(RunState& state, const PrmStatement& row, std::string_view line) {
  int at = value_position(row);
  std::string_view word = nth_word(line, at);
  std::string_view rest = rest_from_word(line, at);
  auto cut = [&](std::string_view text) {
    if (row.cut == 0) return text;
    note_cut_text(state, "the text of '" + std::string(row.words) + "'", text, row.cut);
    return text.size() > row.cut ? text.substr(0, row.cut) : text;
  };
  switch (row.text) {
    case TextForm::Rest:
    case TextForm::RestBlanks:
      return heap_add_text(state, cut(rest));
    case TextForm::Word:
      return heap_add_text(state, cut(word));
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
      return row.offer_creation ? add_dir_offering_creation(state, std::string(rest))
                                : heap_add_dir(state, std::string(rest));
    case TextForm::DirWord:
      return row.offer_creation ? add_dir_offering_creation(state, word)
                                : heap_add_dir(state, word);
  }
  return 0;
}

void run_row(const PrmStatement& row, RunState& state, std::string& line) {
  if (row.parse != nullptr) {
    row.parse(state, line);
    return;
  }
  int at = value_position(row);
  switch (row.form) {
    case ValueForm::Flag:
      state.prm.*row.field.u16 |= row.bit;
      break;
    case ValueForm::Number:
      store_number(state, row.field, parse_number(nth_word(line, at)));
      break;
    case ValueForm::Priv:
      store_number(state, row.field,
                   priv_level_from_name(state, row.rest ? rest_from_word(line, at)
                                                        : nth_word(line, at)));
      break;
    case ValueForm::Choice:
      if (const ValueName* c = find_value_name(row.choices, nth_word(line, at)))
        store_number(state, row.field, c->value);
      else
        report_unknown_word(state, line, at);
      break;
    case ValueForm::Text:
      store_number(state, row.field, store_text(state, row, line));
      break;
    case ValueForm::Ignored:
    case ValueForm::Special:
      break;
  }
}

void print_row(const PrmStatement& row, PrmStatementOut& out) {
  if (row.print != nullptr) {
    row.print(out);
    return;
  }
  const PrmRecord& r = out.prm();
  std::string_view name = prm_field_name(row.field);
  long value = prm_field_value(r, row.field);
  long default_value = prm_field_value(out.defaults(), row.field);
  switch (row.form) {
    case ValueForm::Flag:
      out.bit(static_cast<uint16_t>(value), row.bit, row.words);
      break;
    case ValueForm::Number:
      out.number(name, value, default_value, row.words);
      break;
    case ValueForm::Priv:
      out.priv(name, static_cast<int16_t>(value), static_cast<int16_t>(default_value), row.words);
      break;
    case ValueForm::Choice:
      out.choice(name, static_cast<uint32_t>(value), static_cast<uint32_t>(default_value),
                 row.choices, row.words);
      break;
    case ValueForm::Text: {
      uint16_t offset = static_cast<uint16_t>(value);
      if (row.cut != 0) {
        std::optional<std::string> text = out.heap_text(offset);
        if (text && text->size() > row.cut) {
          out.keep(name, out.quoted(*text),
                   "\"" + std::string(nth_word(row.words, 1)) + "\" stores at most " +
                       std::to_string(row.cut) + " characters");
          break;
        }
      }
      if (!row.writer_default.empty() && out.stored_by_writer(row)) break;
      out.heap(name, offset, row.words, row.text);
      break;
    }
    case ValueForm::Ignored:
    case ValueForm::Special:
      break;
  }
}

// Finds the field of the layout whose member is the one named.
class FieldByAddress {
 public:
  explicit FieldByAddress(const void* address) : address_(address) {}
  std::string_view name;
  template <class T>
  void field(const FieldInfo& f, const T& value) {
    if (static_cast<const void*>(&value) == address_) name = f.name;
  }
  template <size_t N>
  void bytes(const FieldInfo&, const std::array<uint8_t, N>&) {}
  template <class S, size_t N, class Describe>
  void records(const FieldInfo&, const std::array<S, N>&, size_t, Describe) {}

 private:
  const void* address_;
};

}  // namespace

void printed_by_another_row(PrmStatementOut&) {}

int keyword_count(const PrmStatement& row) {
  return word_count(row.words) - row.fillers;
}

int value_position(const PrmStatement& row) {
  return word_count(row.words) + 1;
}

bool run_statement_rows(std::span<const PrmStatement> rows, RunState& state, std::string& line) {
  const PrmStatement* best = nullptr;
  int deepest = 0;
  for (const PrmStatement& row : rows) {
    int matched = words_matched(row, line);
    if (matched == 0) continue;
    if (matched == keyword_count(row) && (best == nullptr || matched > keyword_count(*best)))
      best = &row;
    deepest = std::max(deepest, matched);
  }
  if (deepest == 0) return false;
  // A row that the line follows further than the best whole match is the statement meant.
  if (best != nullptr && deepest == keyword_count(*best)) {
    run_row(*best, state, line);
    return true;
  }
  report_unknown_word(state, line, deepest + 1);
  return true;
}

void print_statement_rows(std::span<const PrmStatement> rows, PrmStatementOut& out) {
  for (const PrmStatement& row : rows) print_row(row, out);
}

std::string_view prm_field_name(const PrmField& field) {
  static const PrmRecord record{};
  const void* address = field.u8    ? static_cast<const void*>(&(record.*field.u8))
                        : field.i16 ? static_cast<const void*>(&(record.*field.i16))
                        : field.u16 ? static_cast<const void*>(&(record.*field.u16))
                                    : nullptr;
  if (address == nullptr) return {};
  FieldByAddress finder(address);
  PrmRecord::describe(record, finder);
  return finder.name;
}

long prm_field_value(const PrmRecord& record, const PrmField& field) {
  if (field.u8 != nullptr) return record.*field.u8;
  if (field.i16 != nullptr) return record.*field.i16;
  if (field.u16 != nullptr) return record.*field.u16;
  return 0;
}
