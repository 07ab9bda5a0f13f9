// The Menu definitions from the menu files: the header statements from their rows and one
// option line per option, in the order their texts stand in the string area.
#include <algorithm>

#include "core/console.h"
#include "core/menu_rows.h"
#include "core/verb_table.h"
#include "dump/ctl_board.h"
#include "dump/ctl_statement_out.h"
#include "formats/menu_file.h"

namespace {

std::string in_quotes(std::string_view word) {
  return "\"" + std::string(word) + "\"";
}

// The modifiers that give an option's flags and area kinds, in the order of their rows: each
// whose bits are all set, unless a larger one that is set holds them too. `why` says what no
// modifiers give.
std::string modifier_words(const MenuOption& o, std::string& why) {
  std::span<const OptionModifier> rows = option_modifiers();
  auto all_set = [&](const OptionModifier& m) { return (o.flags & m.flags) == m.flags; };
  std::string words;
  uint16_t flags = 0, known_flags = 0;
  uint8_t areas = 0;
  for (const OptionModifier& m : rows) {
    known_flags |= m.flags;
    if (m.area_type != 0) {
      if (o.area_types == MENU_ALL_AREA_TYPES || !(o.area_types & m.area_type)) continue;
      areas |= m.area_type;
    } else {
      bool held = std::ranges::any_of(rows, [&](const OptionModifier& l) {
        return l.flags != m.flags && (l.flags & m.flags) == m.flags && all_set(l);
      });
      if (!all_set(m) || held || (flags & m.flags) == m.flags) continue;
      flags |= m.flags;
    }
    words += std::string(m.word) + " ";
  }
  if (o.flags & ~known_flags) {
    why = cformat("flags 0x%04X no modifier sets", o.flags & ~known_flags);
  } else if (flags != o.flags) {
    // A bit set without the others of the only modifiers that set it.
    for (const OptionModifier& m : rows) {
      if (!(m.flags & o.flags & ~flags)) continue;
      std::string others;
      for (const OptionModifier& r : rows)
        if (r.flags != 0 && r.flags != m.flags && (r.flags & m.flags & ~o.flags) == r.flags)
          others += (others.empty() ? "" : " and ") + in_quotes(r.word);
      why = in_quotes(m.word) + " sets " + others + " too";
      break;
    }
  }
  if (o.area_types != MENU_ALL_AREA_TYPES && (o.area_types == 0 || areas != o.area_types))
    why = cformat("area types 0x%02X no modifier gives", o.area_types);
  return words;
}

// Gives the first verb in table order with this number. An empty result means there is none, and
// option() then keeps the line as a comment.
std::string_view verb_name(uint16_t command) {
  for (const Verb& v : unsorted_verb_table().verbs)
    if (v.number == command) return v.name;
  return {};
}

// A statement waiting for its place: header statements go before the first option whose
// texts were stored after theirs.
struct Placed {
  uint16_t offset;
  std::string field;
  std::string words;
};

class MenuLines final : public PartStatementOut<MenuStatementOut> {
 public:
  MenuLines(const BoardFiles& board, CtlPart& part, const BoardFiles::Menu& menu)
      : PartStatementOut(part, board.sys_path),
        bytes_(menu.bytes),
        header_(decode_record<MenuFileHeader>(bytes_)),
        strings_(std::span(bytes_).subspan(MenuFileHeader::SIZE +
                                           MenuOption::SIZE * header_.option_count)) {}

  void write() {
    MenuStatementOut& out = *this;
    print_statement_rows(menu_statements(), header_, MenuFileHeader{}, out);
    for (size_t i = 0; i < header_.option_count; ++i) {
      auto o = decode_record<MenuOption>(
          std::span(bytes_).subspan(MenuFileHeader::SIZE + MenuOption::SIZE * i));
      option(i, o);
      ReservedBytes reserved(part_, "options[" + std::to_string(i) + "].");
      MenuOption::describe(o, reserved);
    }
    flush_placed(UINT16_MAX);
  }

  const MenuFileHeader& header() const override { return header_; }

  std::optional<std::string> area_text(uint16_t offset) const override {
    return area_string(strings_, offset);
  }

  void area_statement(std::string_view field, uint16_t offset, std::string_view prefix,
                      TextForm form, std::string_view suffix) override {
    std::optional<std::string> text = area_text(offset);
    if (!text) {
      keep(field, "@" + std::to_string(offset), "the offset holds no text of the string area");
      return;
    }
    bool rest = form == TextForm::Rest || form == TextForm::RestBlanks;
    Rendered r =
        text->empty() && rest ? Rendered{std::string(), ""} : render_text(*text, form, sys_path_);
    if (!r.words) {
      keep(field, quoted(*text), r.why);
      return;
    }
    std::string words(prefix);
    if (!r.words->empty()) words += " " + *r.words;
    placed_.push_back({offset, std::string(field), words + std::string(suffix)});
  }

 private:
  // Writes the waiting statements with an offset below `before`, lowest first. With texts at 1 and
  // 40, an option starting at 20 releases just the first. Equal offsets stay in the order they
  // were placed, and a text at exactly `before` goes on waiting.
  void flush_placed(uint16_t before) {
    std::stable_sort(placed_.begin(), placed_.end(),
                     [](const Placed& a, const Placed& b) { return a.offset < b.offset; });
    while (!placed_.empty() && placed_.front().offset < before) {
      part_.statement(placed_.front().field, placed_.front().words);
      placed_.erase(placed_.begin());
    }
  }

  void option(size_t i, const MenuOption& o) {
    std::string field = "options[" + std::to_string(i) + "]";
    std::string why;
    std::string line = modifier_words(o, why);
    std::string_view verb = verb_name(o.command);
    if (verb.empty()) why = "no verb has command " + std::to_string(o.command);
    line += std::string(verb);

    uint16_t first_offset = o.description;
    if (verb_takes_argument(o.command)) {
      std::optional<std::string> argument = o.argument ? area_text(o.argument) : std::nullopt;
      TextForm form = o.command == VERB_DISPLAY_FILE ? TextForm::QualifiedWord : TextForm::Word;
      Rendered r = argument ? render_text(*argument, form, sys_path_)
                            : Rendered{std::nullopt, "the verb's argument is missing"};
      if (r.words)
        line += " " + *r.words;
      else
        why = "argument: " + r.why;
      first_offset = o.argument;
    } else if (o.argument != 0) {
      why = "the verb takes no argument";
    }
    std::optional<std::string> level = ::priv_words(o.priv, o.lock);
    if (!level) why = "no privilege name gives level " + std::to_string(o.priv);
    line += " " + level.value_or("?");

    std::optional<std::string> description =
        o.description ? area_text(o.description) : std::string();
    std::optional<std::string> second = o.second_text ? area_text(o.second_text) : std::string();
    if (!description || !second) {
      why = "a text offset holds no text of the string area";
    } else if (description->size() > MENU_DESCRIPTION_MAX) {
      why = "descriptions hold at most 18 characters";
    } else if (description->find('"') != std::string::npos ||
               second->find('"') != std::string::npos) {
      why = "the quoted texts cannot hold a double quote";
    } else if (o.second_text != 0 && second->empty()) {
      why = "an empty second text is not stored";
    } else if (description->empty() && !second->empty()) {
      why = "a second text needs a description before it";
    } else if (!description->empty()) {
      line += " \"" + *description + "\"";
      if (!second->empty()) line += " \"" + *second + "\"";
    }
    flush_placed(first_offset);
    if (why.empty())
      part_.statement(field, line);
    else
      part_.keep(field, line, why);
  }

  const std::vector<uint8_t>& bytes_;
  MenuFileHeader header_;
  std::span<const uint8_t> strings_;
  std::vector<Placed> placed_;
};

}  // namespace

void write_menus_part(const BoardFiles& board, CtlPart& part) {
  for (const BoardFiles::Menu& menu : board.menus) {
    std::string names;
    for (const std::string& n : menu.names) names += (names.empty() ? "" : " ") + n;
    // The names are joined with blanks on the opening line, so a name with a blank in it would
    // read back as two.
    bool one_word_each =
        std::none_of(menu.names.begin(), menu.names.end(), [](const std::string& n) {
          return n.empty() || n.find_first_of(" \t") != std::string::npos;
        });
    if (!one_word_each) {
      part.keep("menu names", quoted(names), "a menu name is one word");
      continue;
    }
    // When the opening line is refused, the body and "end" are skipped as well, since they would
    // belong to no menu.
    if (!part.opening("menu names", "Menu " + names)) continue;
    MenuLines(board, part, menu).write();
    // A plain line is enough here: menu texts lie in the menu's own string area, and MenuLines
    // leaves no heap statements held for end_section() to write.
    part.line("end");
    part.blank();
  }
}
