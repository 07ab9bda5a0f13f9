// The statement rows' summaries, fields, defaults and stored values for the editor.
#include "lsp/statement_facts.h"

#include <type_traits>

#include "core/area_statements.h"
#include "core/control_file_reader.h"
#include "core/menu_rows.h"
#include "core/statement_tables.h"
#include "core/text_ops.h"
#include "core/value_parsers.h"

namespace {

// How many of the row's keywords the words follow, from the first.
template <class Row>
int keywords_followed(const Row& row, std::span<const std::string_view> words) {
  int keywords = keyword_count(row);
  int n = 0;
  while (n < keywords && static_cast<size_t>(n) < words.size() &&
         same_word(nth_word(row.words, n + 1), words[static_cast<size_t>(n)]))
    ++n;
  return n;
}

// A field's value in the words of its statement.
std::string shown_value(const PrmStatement& row, const PrmRecord& record, const PrmHeap& heap) {
  long value = field_value(record, row.field);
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
  if (group_name == "Language section") return language_statements();
  return {};
}

namespace {

template <class Rows>
auto best_row(const Rows& rows, std::span<const std::string_view> words)
    -> const std::remove_cvref_t<decltype(*std::begin(rows))>* {
  using Row = std::remove_cvref_t<decltype(*std::begin(rows))>;
  const Row* best = nullptr;
  int best_fit = 0;
  for (const Row& row : rows) {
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

template <class Rows>
std::string_view first_summary(const Rows& rows, std::span<const std::string_view> words) {
  for (const auto& row : rows)
    if (!row.summary.empty() && keywords_followed(row, words) == static_cast<int>(words.size()))
      return row.summary;
  return {};
}

const OptionModifier* modifier_named(std::span<const std::string_view> words) {
  if (words.size() != 1) return nullptr;
  for (const OptionModifier& m : option_modifiers())
    if (same_word(m.word, words[0])) return &m;
  return nullptr;
}

// Runs `use` on the rows of the group's section, whatever record they set; false for a group
// without rows.
template <class Use>
bool with_rows_of(std::string_view group_name, Use use) {
  if (std::span<const PrmStatement> rows = rows_of(group_name); !rows.empty()) {
    use(rows);
  } else if (group_name == "Protocol section") {
    use(protocol_statements());
  } else if (group_name == "Colours section") {
    use(colour_statements());
  } else if (group_name == "Area section") {
    use(area_statements());
  } else if (group_name == "Menu section") {
    use(menu_statements());
  } else {
    return false;
  }
  return true;
}

}  // namespace

const PrmStatement* row_for(std::span<const PrmStatement> rows,
                            std::span<const std::string_view> words) {
  return best_row(rows, words);
}

std::optional<RowSummary> statement_summary(std::string_view group_name,
                                            std::span<const std::string_view> words) {
  if (group_name == "Menu section")
    if (const OptionModifier* m = modifier_named(words))
      return RowSummary{m->word, m->summary};
  std::optional<RowSummary> out;
  with_rows_of(group_name, [&](const auto& rows) {
    const auto* row = best_row(rows, words);
    if (row != nullptr && !row->summary.empty()) out = RowSummary{row->words, row->summary};
  });
  return out;
}

std::string_view row_summary(std::string_view group_name, std::span<const std::string_view> words) {
  if (group_name == "Menu section")
    if (const OptionModifier* m = modifier_named(words)) return m->summary;
  std::string_view out;
  with_rows_of(group_name, [&](const auto& rows) { out = first_summary(rows, words); });
  return out;
}

std::string row_facts(const PrmStatement& row, const EditorCheck& check) {
  std::string_view field = field_name(row.field);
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
