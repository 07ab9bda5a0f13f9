// Option lines: the modifiers in front of a verb, and the verb with its argument, privilege
// and the quoted texts after it.
#include "core/control_file_reader.h"
#include "core/menu_rows.h"
#include "core/path_ops.h"
#include "core/run_state.h"
#include "core/text_ops.h"
#include "core/value_parsers.h"
#include "menus/menu_definition.h"
#include "core/verb_table.h"

namespace {

// Looked up in this order.
constexpr OptionModifier OPTION_MODIFIERS[] = {
    {"ctl", OPTION_CTL, 0, "the option's ctl flag"},
    {"nodsp", OPTION_NODSP, 0, "the option is not shown"},
    {"nocls", OPTION_NOCLS, 0, "the option's nocls flag"},
    {"then", OPTION_THEN | OPTION_NODSP, 0, "the option's then flag, and nodsp's"},
    {"stay", OPTION_STAY, 0, "the option's stay flag"},
    {"else", OPTION_ELSE | OPTION_NODSP, 0, "the option's else flag, and nodsp's"},
    {"usrlocal", OPTION_USRLOCAL, 0, "only for local callers"},
    {"usrremote", OPTION_USRREMOTE, 0, "only for remote callers"},
    {"reread", OPTION_REREAD, 0, "the option's reread flag"},
    {"local", 0, OPTION_AREA_LOCAL, "offered in local areas"},
    {"echo", 0, OPTION_AREA_ECHO, "offered in echomail areas"},
    {"matrix", 0, OPTION_AREA_MATRIX, "offered in matrix areas"},
    {"conf", 0, OPTION_AREA_CONF, "offered in conference areas"},
};

}  // namespace

std::span<const OptionModifier> option_modifiers() {
  return OPTION_MODIFIERS;
}

bool apply_option_modifier(MenuOption& option, std::string_view word) {
  for (const OptionModifier& m : OPTION_MODIFIERS) {
    if (!same_word(word, m.word)) continue;
    if (m.area_type != 0) {
      // The first area kind narrows "every kind" down to the kinds named.
      if (option.area_types == MENU_ALL_AREA_TYPES) option.area_types = 0;
      option.area_types |= m.area_type;
    } else {
      option.flags |= m.flags;
    }
    return true;
  }
  return false;
}

void compile_option_line(RunState& state, MenuDefinition& menu, std::string_view line,
                         int verb_word, uint16_t command) {
  MenuOption& option = menu.pending;
  int next = verb_word + 1;
  option.command = command;
  if (verb_takes_argument(command)) {
    std::string_view word = nth_word(line, next++);
    if (command == VERB_DISPLAY_MENU) record_display_menu(state, line, word);
    std::string argument(word);
    if (command == VERB_DISPLAY_FILE) qualify_path(state, argument);
    option.argument = add_menu_string(state, menu.strings, argument);
  }
  std::string_view priv_word = nth_word(line, next++);
  option.priv = priv_level_from_name(state, priv_word);
  option.lock = lock_mask_from_text(state, priv_word);

  // The texts after the privilege are split at double quotes: the first is the description,
  // the one after the next quote pair the second text.
  std::string_view texts = rest_from_word(line, next);
  std::string_view description = nth_word(texts, 1, "\"");
  note_cut_text(state, "the option's description", description, MENU_DESCRIPTION_MAX);
  description = description.substr(0, MENU_DESCRIPTION_MAX);
  option.description = add_menu_string(state, menu.strings, description);
  std::string_view second = nth_word(texts, 3, "\"");
  if (!second.empty()) option.second_text = add_menu_string(state, menu.strings, second);

  if (state.stored.keep) {
    auto text = [&menu](uint16_t at) { return std::string(menu.strings.bytes.c_str() + at); };
    state.stored.options.push_back({current_place(state), option.command, option.priv, option.lock,
                                    option.flags, text(option.description),
                                    text(option.second_text), text(option.argument)});
  }
  menu.file->write(encode_record(option));
  ++menu.header.option_count;
  option = MenuOption{};
}
