#pragma once
// The section parsers the reader dispatches to, and the table of the words that open them.
// Each parser reads its lines with statement_loop up to its "end"; `name` is the area, menu
// or protocol name (empty for the other sections).
#include <span>
#include <string_view>

#include "core/progress.h"

struct RunState;
struct ControlFile;
struct SectionsSeen;

void parse_system_section(RunState& state, ControlFile& file, std::string_view name);
void parse_equipment_section(RunState& state, ControlFile& file, std::string_view name);
void parse_matrix_section(RunState& state, ControlFile& file, std::string_view name);
void parse_session_section(RunState& state, ControlFile& file, std::string_view name);
void parse_language_section(RunState& state, ControlFile& file, std::string_view name);
void parse_colours_section(RunState& state, ControlFile& file, std::string_view name);
void parse_reader_section(RunState& state, ControlFile& file, std::string_view name);
void parse_area_section(RunState& state, ControlFile& file, std::string_view name);
void parse_menu_section(RunState& state, ControlFile& file, std::string_view name);
void parse_protocol_section(RunState& state, ControlFile& file, std::string_view name);

using SectionParser = void (*)(RunState&, ControlFile&, std::string_view);

// Where the section's name, shown on its progress line and handed to its parser, comes from.
enum class SectionName { fixed, word_2, rest_from_word_2 };

// A word that opens a section; several words may open the same one ("colour", "colors").
struct SectionOpener {
  std::string_view keyword;
  SectionParser parser;
  ProgressKind kind;
  std::string_view progress_text;  // for fixed names
  SectionName name;
  bool SectionsSeen::*seen;  // null when the section sets no flag
};
std::span<const SectionOpener> section_openers();

// The other statements that stand outside sections.
enum class OutsideStatement { section, include, version14, version17 };
struct OutsideWord {
  std::string_view word;
  OutsideStatement statement;
};
inline constexpr OutsideWord OUTSIDE_STATEMENTS[] = {
    {"section", OutsideStatement::section},
    {"include", OutsideStatement::include},
    {"version14", OutsideStatement::version14},
    {"version17", OutsideStatement::version17}};
