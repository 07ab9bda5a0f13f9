#pragma once
// The working state of one Menu definition while its lines are compiled.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "host/files.h"
#include "formats/menu_file.h"

struct RunState;

// Every text the header and the options point at, NUL after NUL; offset 0 is the empty text.
// Texts are appended as they are read and never shared.
struct MenuStringArea {
  std::string bytes;  // used length = bytes.size()
};

struct MenuDefinition {
  explicit MenuDefinition(RunState& run) : state(run) {}

  RunState& state;
  MenuFileHeader header;
  MenuOption pending;  // the option the next verb completes; modifiers accumulate in it
  MenuStringArea strings;
  std::string file_name;                 // as the control file names it
  std::optional<host::OutputFile> file;  // only while menus are made
};

// Starts an empty string area (its leading NUL).
void init_menu_strings(RunState& state, MenuStringArea& area);
// Appends a text and its NUL; returns its offset. Fatal when the area would reach its capacity.
uint16_t add_menu_string(RunState& state, MenuStringArea& area, std::string_view text);

// Applies an option modifier word to the pending option; false when the word is none.
bool apply_option_modifier(MenuOption& option, std::string_view word);
// Compiles the option line whose verb (with its command number) is word `verb_word`, and
// writes the option to the menu file.
void compile_option_line(RunState& state, MenuDefinition& menu, std::string_view line,
                         int verb_word, uint16_t command);
// Carries out the menu statement whose word is word `word_number` of the line; false when the
// word is none. Its words are counted from the start of the line.
bool run_menu_statement(MenuDefinition& menu, int word_number, std::string& line);
