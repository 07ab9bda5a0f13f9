#pragma once
// The section parsers the reader dispatches to. Each reads its lines with statement_loop up
// to its "end"; `name` is the area, menu or protocol name (empty for the other sections).
#include <string_view>

struct RunState;
struct ControlFile;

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
