#pragma once
// The Menu section's rows: the statements that set a menu's header, and the modifiers written
// in front of an option line's verb (the verbs themselves are the verb table). The parser runs
// and applies them, kelpdump --ctl writes them back from the menu file, and the word lists and
// the generated boards of the tests draw on them.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/statement_rows.h"
#include "formats/menu_file.h"

struct MenuDefinition;
class MenuStatementOut;

// A header statement: its words are counted from the start of the line, also when modifiers
// stand in front of it. Its hand-written parse gets the definition being compiled.
using MenuStatement = StatementRow<MenuFileHeader, MenuDefinition, MenuStatementOut>;

// Defined beside the Menu section's parser, in the order they are looked up.
std::span<const MenuStatement> menu_statements();

// What a header statement's inverse writes to: kelpdump's writer of one menu.
class MenuStatementOut : public StatementOut {
 public:
  virtual const MenuFileHeader& header() const = 0;
  // The text at an offset of the menu's string area; nothing for one outside it.
  virtual std::optional<std::string> area_text(uint16_t offset) const = 0;
  // "<prefix> <text><suffix>" for a text of the string area, in the form its statement reads
  // it, written where the text stands among the options' texts (the prefix alone for an empty
  // rest of the line); kept as a comment when no statement gives it back.
  virtual void area_statement(std::string_view field, uint16_t offset, std::string_view prefix,
                              TextForm form, std::string_view suffix = "") = 0;

 protected:
  ~MenuStatementOut() = default;
};

// A word in front of an option's verb: the bits it sets in the option's flags, or the area
// kind it offers the option in (the first such word narrows "every kind" down to it).
struct OptionModifier {
  std::string_view word;
  uint16_t flags = 0;
  uint8_t area_type = 0;
  std::string_view summary = {};
};

// In the order they are looked up; defined beside the parser of option lines.
std::span<const OptionModifier> option_modifiers();
