// The Menu section: one definition compiled into its .MNU file, and copies of that file for
// any further names on the "menu" line.
#include "core/control_file_reader.h"
#include "core/notes.h"
#include "core/prm_heap.h"
#include "core/run_state.h"
#include "core/section_parsers.h"
#include "core/text_ops.h"
#include "host/files.h"
#include "menus/menu_definition.h"
#include "menus/menu_file_name.h"
#include "core/verb_table.h"

namespace {

void check_menu_may_start(RunState& state, std::string_view names) {
  if (names.empty()) {
    fatal(state,
          cformat("\n\aInvalid menu statement in line %d of CTL file!\n", line_number(state)));
  }
  const SectionsSeen& s = state.seen;
  if (!(s.seen_system && s.seen_equipment && s.seen_matrix && s.seen_session)) {
    fatal(state,
          "\n\n\aError!  All menu statements must come AFTER the System,\n"
          "Equipment, Matrix, and Session sections!  (Maybe MENUS.CTL\n"
          "was included in the wrong spot?)\n");
  }
}

[[noreturn]] void fatal_cannot_write(RunState& state, const MenuDefinition& menu) {
  fatal(state, cformat("\n\aError opening `%s' for write!\n", menu.file_name.c_str()));
}

void open_menu_file(RunState& state, MenuDefinition& menu, std::string_view names) {
  menu.file_name = menu_file_name(state, nth_word(names, 1));
  menu.file = create_output(state, host::resolve_dos_path(menu.file_name));
  if (!menu.file) fatal_cannot_write(state, menu);
  menu.file->write(encode_record(menu.header));  // placeholder until the end
}

// One line of the definition, word by word: modifiers in front are applied and passed over
// until a verb, a statement or an unknown word decides the line. True at "end".
bool compile_menu_line(RunState& state, MenuDefinition& menu, std::string& line) {
  int next_word = 2;
  std::string_view word = nth_word(line, 1);
  while (!word.empty()) {
    if (same_word(word, "end")) return true;
    if (!state.options.make_menus) return false;
    if (uint16_t command = lookup_verb(state.verb_table, word)) {
      compile_option_line(state, menu, line, next_word - 1, command);
      return false;
    }
    if (run_menu_statement(menu, next_word - 1, line)) return false;
    if (!apply_option_modifier(menu.pending, word)) {
      report_unknown_statement(state, line_number(state), word);
      return false;
    }
    word = nth_word(line, next_word++);
  }
  return false;
}

void finish_menu_file(RunState& state, MenuDefinition& menu, std::string_view names) {
  menu.file->write_at(0, encode_record(menu.header));
  menu.file->write(std::string_view(menu.strings.bytes));
  std::string first = menu.file->target();
  std::vector<uint8_t> bytes = menu.file->bytes();
  hold_output(state, {menu.file_name, std::move(*menu.file),
                      cformat("\n\aError opening `%s' for write!\n", menu.file_name.c_str()), true,
                      std::nullopt});
  menu.file.reset();

  for (int n = 2; !nth_word(names, n).empty(); ++n) {
    std::string copy_name = menu_file_name(state, nth_word(names, n));
    // The run goes on without a copy that cannot be made, as it always did, but says so.
    std::string failure =
        cformat("\n\aWarning!  Can't write menu copy `%s'!\n", copy_name.c_str());
    std::optional<host::OutputFile> copy = create_output(state, host::resolve_dos_path(copy_name));
    if (!copy) {
      warn_skipped_output(state, failure);
      continue;
    }
    copy->write(bytes);
    hold_output(state, {copy_name, std::move(*copy), failure, false, first});
  }
}

}  // namespace

void parse_menu_section(RunState& state, ControlFile& file, std::string_view names) {
  MenuDefinition menu(state);
  init_menu_strings(state, menu.strings);
  check_menu_may_start(state, names);
  record_menu_definition(state, names);
  if (state.options.make_menus) open_menu_file(state, menu, names);

  // The statement loop's counting, but a line may end the definition with "end" after its
  // modifiers, so the loop is the menu's own.
  std::string line;
  for (;;) {
    ++state.ctl_line_number;
    if (!file.read_line(line)) {
      ++state.ctl_line_number;
      break;
    }
    clean_ctl_line(line);
    bool ended = compile_menu_line(state, menu, line);
    print_waiting_notes(state);
    if (ended) {
      ++state.ctl_line_number;
      break;
    }
  }
  if (state.options.make_menus) finish_menu_file(state, menu, names);
}
