#pragma once
// What the statement rows tell an editor about a statement: the one-line summary of any
// section's row, and for the sections that set the parameter record the field it sets, that
// field's default and the value the last compile stored in it.
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/statement_rows.h"
#include "lsp/board_check.h"

// The rows of the parameter record's section of that group ("Session section"); empty for
// another group.
std::span<const PrmStatement> rows_of(std::string_view group_name);

// A row's words as the reference writes them and its summary.
struct RowSummary {
  std::string_view words;
  std::string_view summary;
};

// The row of the group's section that a line's statement words name, as row_for picks it;
// for the Menu section a modifier's row too. Nothing for a group without rows or a row
// without a summary.
std::optional<RowSummary> statement_summary(std::string_view group_name,
                                            std::span<const std::string_view> words);

// The row whose keywords a line's statement words follow furthest (all of them first); null
// when no row has the line's first word.
const PrmStatement* row_for(std::span<const PrmStatement> rows,
                            std::span<const std::string_view> words);

// The summary of the first row of the group's section whose keywords begin with `words`
// (for the Menu section, a modifier's for one word); empty for none.
std::string_view row_summary(std::string_view group_name, std::span<const std::string_view> words);

// A privilege level as its name and number ("normal (2)").
std::string priv_text(long level);

// The field a row sets, its default and the value the compile stored, as Markdown lines.
std::string row_facts(const PrmStatement& row, const EditorCheck& check);
