#pragma once
// What the statement rows of the sections that set the parameter record tell an editor about
// a statement: its one-line summary, the field it sets, that field's default and the value
// the last compile stored in it.
#include <span>
#include <string>
#include <string_view>

#include "core/statement_rows.h"
#include "lsp/board_check.h"

// The rows of the section of that group ("Session section"); empty for a section without.
std::span<const PrmStatement> rows_of(std::string_view group_name);

// The row whose keywords a line's statement words follow furthest (all of them first); null
// when no row has the line's first word.
const PrmStatement* row_for(std::span<const PrmStatement> rows,
                            std::span<const std::string_view> words);

// The summary of the first row whose keywords begin with `words`; empty for none.
std::string_view row_summary(std::span<const PrmStatement> rows,
                             std::span<const std::string_view> words);

// A privilege level as its name and number ("normal (2)").
std::string priv_text(long level);

// The field a row sets, its default and the value the compile stored, as Markdown lines.
std::string row_facts(const PrmStatement& row, const EditorCheck& check);
