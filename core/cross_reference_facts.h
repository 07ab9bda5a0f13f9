#pragma once
// What a compile saw of the names that tie a board together: the menus its Menu sections
// define, every statement that names a menu, and each area's message path and key, each with
// the place of its statement. The cross-reference checks (crossref/) read them once the
// control file is read; the parsers only record.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct RunState;

// Where a statement stands.
struct StatementPlace {
  std::string host_path;  // the control file on the host, as diagnostics name it
  std::string file_name;  // the control file as the console's messages name it
  int line = 0;           // as the reader counts lines ("line %d" of the messages)
  int file_line = 0;      // as an editor counts them
  int column = 0;         // of the word, counted in characters from 1; 0 when not known
};

enum class MenuReferenceKind { display_menu, first_menu, edit_menu, msg_menu_name, file_menu_name };

struct MenuReference {
  MenuReferenceKind kind;
  std::string name;  // as written
  StatementPlace place;
  size_t from_menu = 0;  // display_menu: the index of the definition the option is in
  std::string area;      // msg_menu_name, file_menu_name: the area's name
};

struct MenuDefinitionFact {
  std::vector<std::string> names;  // the names on its "menu" line: one file each
  StatementPlace place;
};

struct AreaFact {
  std::string name;  // upper case, as stored
  uint16_t key = 0;
  std::string msg_path;  // empty for an area without messages
  StatementPlace place;  // its first "area" line
  StatementPlace msg_path_place;
  std::optional<MenuReference> msg_menu, file_menu;
};

struct CrossReferenceFacts {
  std::vector<MenuDefinitionFact> menus;
  std::vector<MenuReference> display_menus;
  std::optional<MenuReference> first_menu, edit_menu;  // the last statement holds
  std::vector<AreaFact> areas;  // one per area, however often it is defined
  std::unordered_map<std::string, size_t> area_index;  // by name
};

// The place of the statement on the line being compiled; `word` (a view into `line`) gives
// the column.
StatementPlace current_place(const RunState& state, std::string_view line = {},
                             std::string_view word = {});

// The place of a section's opening line, the column that of its name (word 2).
StatementPlace opening_place(const RunState& state, std::string_view name);

// Whether this run checks the cross references (--check, --diagnostics, the editor's
// compile): only then are the facts recorded.
bool recording_cross_references(const RunState& state);

void record_menu_definition(RunState& state, std::string_view names);
void record_display_menu(RunState& state, std::string_view line, std::string_view name);
void record_session_menu(RunState& state, MenuReferenceKind kind, std::string_view line,
                         std::string_view name);
// An area at the end of its definition. A repeated area replaces what the earlier definitions
// recorded; a place it does not give (line 0) is the earlier one's. The caller builds the fact
// only when recording_cross_references().
void record_area(RunState& state, AreaFact area);
