// The statement rows' summaries, fields, defaults and stored values for the editor.
#include "lsp/statement_facts.h"

#include "core/control_file_reader.h"
#include "core/statement_tables.h"
#include "core/text_ops.h"
#include "core/value_parsers.h"

namespace {

// How many of the row's keywords the words follow, from the first.
int keywords_followed(const PrmStatement& row, std::span<const std::string_view> words) {
  int keywords = keyword_count(row);
  int n = 0;
  while (n < keywords && static_cast<size_t>(n) < words.size() &&
         same_word(nth_word(row.words, n + 1), words[static_cast<size_t>(n)]))
    ++n;
  return n;
}

// A field's value in the words of its statement.
std::string shown_value(const PrmStatement& row, const PrmRecord& record, const PrmHeap& heap) {
  long value = prm_field_value(record, row.field);
  switch (row.form) {
    case ValueForm::Flag: return (value & row.bit) != 0 ? "on" : "off";
    case ValueForm::Priv: return priv_text(value);
    case ValueForm::Choice:
      for (const ValueName& v : row.choices)
        if (v.value == static_cast<uint32_t>(value)) return std::string(v.name);
      return std::to_string(value);
    case ValueForm::Text: {
      if (value == 0) return "empty";
      return "`" + heap_string(heap, static_cast<uint16_t>(value)) + "`";
    }
    default: return std::to_string(value);
  }
}

}  // namespace

std::string priv_text(long level) {
  for (const PrivName& p : PRIV_NAMES)
    if (p.level == level) return std::string(p.name) + " (" + std::to_string(level) + ")";
  return std::to_string(level);
}

std::span<const PrmStatement> rows_of(std::string_view group_name) {
  if (group_name == "System section") return system_statements();
  if (group_name == "Equipment section") return equipment_statements();
  if (group_name == "Matrix section") return matrix_statements();
  if (group_name == "Session section") return session_statements();
  if (group_name == "Reader section") return reader_statements();
  return {};
}

const PrmStatement* row_for(std::span<const PrmStatement> rows,
                            std::span<const std::string_view> words) {
  const PrmStatement* best = nullptr;
  int best_fit = 0;
  for (const PrmStatement& row : rows) {
    int fit = keywords_followed(row, words);
    // A row followed whole beats one followed as far but longer.
    bool whole = fit == keyword_count(row);
    bool best_whole = best != nullptr && best_fit == keyword_count(*best);
    if (fit > best_fit || (fit == best_fit && fit > 0 && whole && !best_whole)) {
      best = &row;
      best_fit = fit;
    }
  }
  return best;
}

std::string_view row_summary(std::span<const PrmStatement> rows,
                             std::span<const std::string_view> words) {
  for (const PrmStatement& row : rows)
    if (!row.summary.empty() && keywords_followed(row, words) == static_cast<int>(words.size()))
      return row.summary;
  return {};
}

std::string row_facts(const PrmStatement& row, const EditorCheck& check) {
  std::string_view field = prm_field_name(row.field);
  if (field.empty()) return {};
  std::string out = "Field: `" + std::string(field) + "`";
  static const PrmRecord defaults = init_prm_record();
  static const PrmHeap empty_heap{};
  std::string default_value = row.form == ValueForm::Text && !row.writer_default.empty()
                                  ? "`" + std::string(row.writer_default) + "`"
                                  : shown_value(row, defaults, empty_heap);
  out += " · default: " + default_value;
  if (check.record) out += " · stored by the last compile: " + shown_value(row, check.record->prm, check.record->heap);
  return out;
}
