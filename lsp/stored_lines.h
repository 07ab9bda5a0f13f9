#pragma once
// What the last compile stored for a line of an Area section or a menu option line, as the
// Markdown line hover adds.
#include <span>
#include <string>
#include <string_view>

#include "lsp/board_check.h"

// For a statement of the area definition whose "area" line is `opening_line` (from 0) of the
// file at `path`: the field the statement sets and its stored value, or the record's stored
// fields that differ from a new area's when no single field is the statement's. Empty when
// the compile stored no such area.
std::string stored_area_line(const EditorCheck& check, const std::string& path, int opening_line,
                             std::span<const std::string_view> words);

// For the option line `line` (from 0) of the file at `path`: the option as the menu file holds
// it. Empty when the compile stored no option from that line.
std::string stored_option_line(const EditorCheck& check, const std::string& path, int line);
