// The Menu definitions from the menu files: the header statements and one option line per
// option, in the order their texts stand in the string area.
#include <algorithm>

#include "core/console.h"
#include "core/menu_rows.h"
#include "dump/ctl_prm_lines.h"
#include "formats/menu_file.h"
#include "core/verb_table.h"

namespace {

constexpr size_t DESCRIPTION_MAX = 18;
constexpr std::string_view LEVEL_WORDS[] = {"Novice", "Regular", "Expert", "Hotflash"};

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

class MenuLines {
 public:
  MenuLines(const BoardFiles& board, CtlPart& part, const BoardFiles::Menu& menu)
      : board_(board),
        part_(part),
        bytes_(menu.bytes),
        header_(decode_record<MenuFileHeader>(bytes_)),
        strings_(std::span(bytes_).subspan(MenuFileHeader::SIZE +
                                           MenuOption::SIZE * header_.option_count)) {}

  void write() {
    header_statements();
    std::vector<Placed> options;
    for (size_t i = 0; i < header_.option_count; ++i) {
      auto o = decode_record<MenuOption>(
          std::span(bytes_).subspan(MenuFileHeader::SIZE + MenuOption::SIZE * i));
      option(i, o);
      ReservedBytes reserved(part_, "options[" + std::to_string(i) + "].");
      MenuOption::describe(o, reserved);
    }
    flush_placed(UINT16_MAX);
  }

 private:
  std::optional<std::string> text(uint16_t offset) { return area_string(strings_, offset); }

  void place(uint16_t offset, std::string field, std::string words) {
    placed_.push_back({offset, std::move(field), std::move(words)});
  }

  void flush_placed(uint16_t before) {
    std::stable_sort(placed_.begin(), placed_.end(),
                     [](const Placed& a, const Placed& b) { return a.offset < b.offset; });
    while (!placed_.empty() && placed_.front().offset < before) {
      part_.statement(placed_.front().field, placed_.front().words);
      placed_.erase(placed_.begin());
    }
  }

  void header_statements() {
    const MenuFileHeader& h = header_;
    if (h.header_type > 4) {
      part_.keep("header_type", std::to_string(h.header_type), "\"MenuHeader\" gives 0 to 4");
    } else if (h.header_type != 0 || (h.header_flags & MENU_SILENT_HEADER)) {
      std::string type(menu_names::header_types[h.header_type].name);
      type[0] = static_cast<char>(type[0] - 'a' + 'A');
      part_.statement(
          "header_type",
          std::string((h.header_flags & MENU_SILENT_HEADER) ? "SilentMenuHeader " : "MenuHeader ") + type);
    }
    if (h.header_flags & ~MENU_SILENT_HEADER)
      part_.keep("header_flags", cformat("0x%02X", h.header_flags & ~MENU_SILENT_HEADER),
                 "bits no statement sets");
    if (h.menu_length != 0)
      part_.statement("menu_length", "MenuLength " + std::to_string(h.menu_length));
    if (h.menu_colour != -1)
      part_.statement("menu_colour", "MenuColour " + std::to_string(h.menu_colour));
    if (h.title != 0) {
      std::optional<std::string> title = text(h.title);
      Rendered r = title && !title->empty()
                       ? render_text(*title, TextForm::RestBlanks, board_.sys_path)
                       : Rendered{title ? std::optional<std::string>("") : std::nullopt,
                                  "the offset holds no text of the string area"};
      if (r.words)
        place(h.title, "title", r.words->empty() ? "Title" : "Title " + *r.words);
      else
        part_.keep("title", title ? quoted(*title) : "@" + std::to_string(h.title), r.why);
    }
    display_file("header_file", h.header_file,
                 static_cast<uint8_t>(h.file_levels >> HEADER_FILE_LEVEL_SHIFT),
                 "HeaderFile");
    display_file("menu_file", h.menu_file, h.file_levels & MENU_ALL_LEVELS, "MenuFile");
  }

  void display_file(std::string_view field, uint16_t offset, uint8_t levels,
                    std::string_view words) {
    std::string level_field = std::string(field) + " levels";
    if (offset == 0) {
      if (levels != 0) part_.keep(level_field, cformat("0x%X", levels), "set only with the file");
      return;
    }
    std::optional<std::string> name = text(offset);
    Rendered r = name ? render_text(*name, TextForm::QualifiedWord, board_.sys_path)
                      : Rendered{std::nullopt, "the offset holds no text of the string area"};
    if (!r.words || levels == 0) {
      part_.keep(field, name ? quoted(*name) : "@" + std::to_string(offset),
                 r.words ? "shown to no user level" : r.why);
      return;
    }
    std::string line = std::string(words) + " " + *r.words;
    if (levels != MENU_ALL_LEVELS)
      for (size_t b = 0; b < 4; ++b)
        if (levels & (1u << b)) line += " " + std::string(LEVEL_WORDS[b]);
    place(offset, std::string(field), line);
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
      std::optional<std::string> argument = o.argument ? text(o.argument) : std::nullopt;
      TextForm form = o.command == VERB_DISPLAY_FILE ? TextForm::QualifiedWord : TextForm::Word;
      Rendered r = argument ? render_text(*argument, form, board_.sys_path)
                            : Rendered{std::nullopt, "the verb's argument is missing"};
      if (r.words)
        line += " " + *r.words;
      else
        why = "argument: " + r.why;
      first_offset = o.argument;
    } else if (o.argument != 0) {
      why = "the verb takes no argument";
    }
    std::optional<std::string> level = priv_words(o.priv, o.lock);
    if (!level) why = "no privilege name gives level " + std::to_string(o.priv);
    line += " " + level.value_or("?");

    std::optional<std::string> description = o.description ? text(o.description) : std::string();
    std::optional<std::string> second = o.second_text ? text(o.second_text) : std::string();
    if (!description || !second) {
      why = "a text offset holds no text of the string area";
    } else if (description->size() > DESCRIPTION_MAX) {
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

  const BoardFiles& board_;
  CtlPart& part_;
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
    bool one_word_each =
        std::none_of(menu.names.begin(), menu.names.end(), [](const std::string& n) {
          return n.empty() || n.find_first_of(" \t") != std::string::npos;
        });
    if (!one_word_each) {
      part.keep("menu names", quoted(names), "a menu name is one word");
      continue;
    }
    if (!part.opening("menu names", "Menu " + names)) continue;
    MenuLines(board, part, menu).write();
    part.line("end");
    part.blank();
  }
}
