// The statements of a Menu definition that set its header, as rows, with the hand-written
// parse and print of those whose value goes to the menu's string area or takes words of its
// own. Their words are counted from the start of the line, also when modifiers stand in front
// of them.
#include "core/ascii.h"
#include "core/console.h"
#include "core/control_file_reader.h"
#include "core/menu_rows.h"
#include "core/path_ops.h"
#include "core/run_state.h"
#include "core/text_ops.h"
#include "menus/menu_definition.h"

namespace {

// The user levels a display file is shown to, in the order of their bits.
constexpr std::string_view LEVEL_WORDS[] = {"novice", "regular", "expert", "hotflash"};
static_assert(MENU_LEVEL_REGULAR == MENU_LEVEL_NOVICE << 1 &&
              MENU_LEVEL_EXPERT == MENU_LEVEL_NOVICE << 2 &&
              MENU_LEVEL_HOTFLASH == MENU_LEVEL_NOVICE << 3);
constexpr WordPlace LEVEL_PLACES[] = {{ANY_WORD_PLACE, LEVEL_WORDS}};

// The silent header is the same choice of header, with its bit set even when the word is
// none of them.
void silent_menu_header(MenuDefinition& menu, std::string& line) {
  menu.header.header_flags |= MENU_SILENT_HEADER;
  if (std::optional<long> type = choice_value(menu.state, menu_names::header_types, line, 2))
    menu.header.header_type = static_cast<uint16_t>(*type);
}

// Both header statements: the silent one when its bit is set, whatever the header.
void print_header_type(MenuStatementOut& out) {
  const MenuFileHeader& h = out.header();
  bool silent = (h.header_flags & MENU_SILENT_HEADER) != 0;
  uint32_t unset = silent ? UINT32_MAX : MenuFileHeader{}.header_type;
  out.choice("header_type", h.header_type, unset, menu_names::header_types,
             silent ? "SilentMenuHeader" : "MenuHeader");
  if (h.header_flags & ~MENU_SILENT_HEADER)
    out.keep("header_flags", cformat("0x%02X", h.header_flags & ~MENU_SILENT_HEADER),
             "bits no statement sets");
}

void title(MenuDefinition& menu, std::string& line) {
  menu.header.title = add_menu_string(menu.state, menu.strings, rest_from_word(line, 2));
}

void print_title(MenuStatementOut& out) {
  if (out.header().title != 0)
    out.area_statement("title", out.header().title, "Title", TextForm::RestBlanks);
}

// "MenuFile" and "HeaderFile": a display file, then the user levels it is shown to (all of
// them when none is named). The bits of several such statements accumulate.
void set_display_file(MenuDefinition& menu, std::string_view line, uint16_t& field, int level_shift,
                      bool report_statement_word) {
  RunState& state = menu.state;
  std::string name(nth_word(line, 2));
  qualify_path(state, name);
  field = add_menu_string(state, menu.strings, name);
  uint8_t levels = 0;
  if (nth_word(line, 3).empty()) levels = MENU_ALL_LEVELS;
  for (int n = 3; !nth_word(line, n).empty(); ++n) {
    std::string_view word = nth_word(line, n);
    bool known = false;
    for (size_t i = 0; i < std::size(LEVEL_WORDS); ++i) {
      if (same_word(word, LEVEL_WORDS[i])) {
        levels |= static_cast<uint8_t>(MENU_LEVEL_NOVICE << i);
        known = true;
      }
    }
    if (!known)
      report_unknown_statement(state, line_number(state),
                               report_statement_word ? nth_word(line, 1) : word);
  }
  menu.header.file_levels |= static_cast<uint8_t>(levels << level_shift);
}

void print_display_file(MenuStatementOut& out, std::string_view field, uint16_t offset,
                        uint8_t levels, std::string_view words) {
  if (offset == 0) {
    if (levels != 0)
      out.keep(std::string(field) + " levels", cformat("0x%X", levels), "set only with the file");
    return;
  }
  if (levels == 0) {
    std::optional<std::string> name = out.area_text(offset);
    out.keep(field, name ? out.quoted(*name) : "@" + std::to_string(offset),
             "shown to no user level");
    return;
  }
  std::string named_levels;
  for (size_t i = 0; i < std::size(LEVEL_WORDS) && levels != MENU_ALL_LEVELS; ++i) {
    if (!(levels & (MENU_LEVEL_NOVICE << i))) continue;
    std::string word(LEVEL_WORDS[i]);
    word[0] = ascii_upper(word[0]);
    named_levels += " " + word;
  }
  out.area_statement(field, offset, words, TextForm::QualifiedWord, named_levels);
}

void menu_file(MenuDefinition& menu, std::string& line) {
  set_display_file(menu, line, menu.header.menu_file, 0, false);
}

void print_menu_file(MenuStatementOut& out) {
  const MenuFileHeader& h = out.header();
  print_display_file(out, "menu_file", h.menu_file, h.file_levels & MENU_ALL_LEVELS, "MenuFile");
}

// An unknown level word of "HeaderFile" is reported under the statement word itself.
void header_file(MenuDefinition& menu, std::string& line) {
  set_display_file(menu, line, menu.header.header_file, HEADER_FILE_LEVEL_SHIFT, true);
}

void print_header_file(MenuStatementOut& out) {
  const MenuFileHeader& h = out.header();
  print_display_file(out, "header_file", h.header_file,
                     static_cast<uint8_t>(h.file_levels >> HEADER_FILE_LEVEL_SHIFT), "HeaderFile");
}

// The texts of "Title", "MenuFile" and "HeaderFile" go to the menu's own string area, which
// the generic forms do not know; their forms say what the value is.
constexpr MenuStatement MENU_STATEMENTS[] = {
    {.words = "MenuHeader",
     .form = ValueForm::Choice,
     .field = {.u16 = &MenuFileHeader::header_type},
     .summary = "the header shown above the menu",
     .choices = menu_names::header_types,
     .print = print_header_type},
    {.words = "SilentMenuHeader",
     .form = ValueForm::Choice,
     .field = {.u16 = &MenuFileHeader::header_type},
     .summary = "the header of the menu, not shown",
     .choices = menu_names::header_types,
     .parse = silent_menu_header,
     .print = printed_by_another_row},
    {.words = "Title",
     .form = ValueForm::Text,
     .field = {.u16 = &MenuFileHeader::title},
     .summary = "the menu's title, as written",
     .text = TextForm::RestBlanks,
     .parse = title,
     .print = print_title},
    {.words = "MenuFile",
     .form = ValueForm::Text,
     .field = {.u16 = &MenuFileHeader::menu_file},
     .summary = "a file shown instead of the menu, to the user levels named (all if none is)",
     .text = TextForm::QualifiedWord,
     .parse = menu_file,
     .print = print_menu_file,
     .words_taken = LEVEL_PLACES},
    {.words = "HeaderFile",
     .form = ValueForm::Text,
     .field = {.u16 = &MenuFileHeader::header_file},
     .summary = "a file shown above the menu, to the user levels named (all if none is)",
     .text = TextForm::QualifiedWord,
     .parse = header_file,
     .print = print_header_file,
     .words_taken = LEVEL_PLACES},
    {.words = "MenuLength",
     .form = ValueForm::Number,
     .field = {.i16 = &MenuFileHeader::menu_length},
     .summary = "the menu's length"},
    {.words = "MenuColour",
     .form = ValueForm::Number,
     .field = {.i16 = &MenuFileHeader::menu_colour},
     .summary = "the menu's colour"},
    {.words = "App", .form = ValueForm::Ignored, .summary = "a line for other programs: no effect"},
    {.words = "Application",
     .form = ValueForm::Ignored,
     .summary = "a line for other programs: no effect"},
};

}  // namespace

std::span<const MenuStatement> menu_statements() {
  return MENU_STATEMENTS;
}

bool run_menu_statement(MenuDefinition& menu, int word_number, std::string& line) {
  int deepest = 0;
  const MenuStatement* row =
      statement_row_of(menu_statements(), rest_from_word(line, word_number), deepest);
  if (deepest == 0) return false;
  if (row == nullptr)
    report_unknown_row_word(menu.state, line, word_number + deepest);
  else
    run_statement_row(*row, menu.state, menu.header, menu, line);
  return true;
}
