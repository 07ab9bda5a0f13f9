// The statements of a Menu definition that set its header. Their words are counted from the
// start of the line, also when modifiers stand in front of them.
#include "core/control_file_reader.h"
#include "core/path_ops.h"
#include "core/run_state.h"
#include "core/text_ops.h"
#include "core/value_parsers.h"
#include "menus/menu_definition.h"

namespace {

using StatementAction = void (*)(RunState&, MenuDefinition&, std::string_view line);

struct LevelWord {
  std::string_view word;
  uint8_t bit;  // for the menu file; shifted up by 4 for the header file
};

constexpr LevelWord LEVEL_WORDS[] = {
    {"novice", MENU_LEVEL_NOVICE},
    {"regular", MENU_LEVEL_REGULAR},
    {"expert", MENU_LEVEL_EXPERT},
    {"hotflash", MENU_LEVEL_HOTFLASH}};

constexpr std::string_view HEADER_TYPES[] = {"none", "message", "file", "change", "chat"};

void set_header_type(RunState& state, MenuDefinition& menu, std::string_view line) {
  std::string_view word = nth_word(line, 2);
  for (size_t i = 0; i < std::size(HEADER_TYPES); ++i) {
    if (same_word(word, HEADER_TYPES[i])) {
      menu.header.header_type = static_cast<uint16_t>(i);
      return;
    }
  }
  report_unknown_statement(state, line_number(state), word);
}

void set_silent_header_type(RunState& state, MenuDefinition& menu, std::string_view line) {
  menu.header.header_flags |= MENU_SILENT_HEADER;
  set_header_type(state, menu, line);
}

void set_title(RunState& state, MenuDefinition& menu, std::string_view line) {
  menu.header.title = add_menu_string(state, menu.strings, rest_from_word(line, 2));
}

// "menufile" and "headerfile": a display file, then the user levels it is shown to (all of
// them when none is named). The bits of several such statements accumulate.
void set_display_file(RunState& state, MenuDefinition& menu, std::string_view line, uint16_t& field,
                      int level_shift, bool report_statement_word) {
  std::string name(nth_word(line, 2));
  qualify_path(state, name);
  field = add_menu_string(state, menu.strings, name);
  uint8_t levels = 0;
  if (nth_word(line, 3).empty()) levels = MENU_ALL_LEVELS;
  for (int n = 3; !nth_word(line, n).empty(); ++n) {
    std::string_view word = nth_word(line, n);
    bool known = false;
    for (const LevelWord& l : LEVEL_WORDS) {
      if (same_word(word, l.word)) {
        levels |= l.bit;
        known = true;
      }
    }
    if (!known)
      report_unknown_statement(state, line_number(state),
                               report_statement_word ? nth_word(line, 1) : word);
  }
  menu.header.file_levels |= static_cast<uint8_t>(levels << level_shift);
}

void set_menu_file(RunState& state, MenuDefinition& menu, std::string_view line) {
  set_display_file(state, menu, line, menu.header.menu_file, 0, false);
}

// An unknown level word of "headerfile" is reported under the statement word itself.
void set_header_file(RunState& state, MenuDefinition& menu, std::string_view line) {
  set_display_file(state, menu, line, menu.header.header_file, HEADER_FILE_LEVEL_SHIFT, true);
}

void set_menu_length(RunState&, MenuDefinition& menu, std::string_view line) {
  menu.header.menu_length = parse_number(rest_from_word(line, 2));
}

void set_menu_colour(RunState&, MenuDefinition& menu, std::string_view line) {
  menu.header.menu_colour = parse_number(rest_from_word(line, 2));
}

void ignore(RunState&, MenuDefinition&, std::string_view) {}

struct MenuStatement {
  std::string_view keyword;
  StatementAction action;
};

constexpr MenuStatement MENU_STATEMENTS[] = {
    {"menuheader", set_header_type},
    {"silentmenuheader", set_silent_header_type},
    {"title", set_title},
    {"menufile", set_menu_file},
    {"headerfile", set_header_file},
    {"menulength", set_menu_length},
    {"menucolour", set_menu_colour},
    {"app", ignore},
    {"application", ignore},
};

}  // namespace

bool run_menu_statement(RunState& state, MenuDefinition& menu, std::string_view word,
                        std::string_view line) {
  for (const MenuStatement& s : MENU_STATEMENTS) {
    if (same_word(word, s.keyword)) {
      s.action(state, menu, line);
      return true;
    }
  }
  return false;
}
