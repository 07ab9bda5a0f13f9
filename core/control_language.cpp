// The control language's words, group by group, as the compiler-style messages and the
// manual-page check take them.
#include "core/control_language.h"

#include <deque>
#include <string>

#include "core/area_statements.h"
#include "core/ascii.h"
#include "core/colour_value.h"
#include "core/control_file_reader.h"
#include "core/menu_rows.h"
#include "core/section_parsers.h"
#include "core/statement_tables.h"
#include "core/text_ops.h"
#include "core/value_parsers.h"
#include "core/verb_table.h"
#include "formats/colour_table.h"

namespace {

using Words = std::vector<std::string_view>;

// Lines for other programs, accepted in every section.
constexpr std::string_view APP = "app";
constexpr std::string_view APPLICATION = "application";

// The result holds views, not copies, and ends up in a table kept for the rest of the run, so the
// names must live as long. The same holds for the verb and element words.
Words priv_words() {
  Words out;
  for (const PrivName& p : PRIV_NAMES) out.push_back(p.name);
  return out;
}

Words modifier_words() {
  Words out;
  for (const OptionModifier& m : option_modifiers()) out.push_back(m.word);
  return out;
}

Words verb_words() {
  Words out;
  for (const Verb& v : unsorted_verb_table().verbs) out.push_back(v.name);
  return out;
}

// The words that open the section the parser reads.
Words openers_of(SectionParser parser) {
  Words out;
  for (const SectionOpener& s : section_openers())
    if (s.parser == parser) out.push_back(s.keyword);
  return out;
}

// The words in lower case, as the lists hold them; kept for the program's life.
std::string_view lowered(std::string_view word) {
  static std::deque<std::string> store;
  std::string lower(word);
  for (char& c : lower) c = static_cast<char>(ascii_lower(c));
  for (const std::string& s : store)
    if (s == lower) return s;
  return store.emplace_back(std::move(lower));
}

void add_word(std::vector<WordSlot>& slots, std::string_view statement, int position,
              std::string_view selector, std::string_view word) {
  word = lowered(word);
  for (WordSlot& s : slots) {
    if (s.statement != statement || s.position != position || s.selector != selector) continue;
    for (std::string_view w : s.words)
      if (w == word) return;
    s.words.push_back(word);
    return;
  }
  slots.push_back({statement, position, selector, {word}});
}

// A section's places from its rows: the first words, each keyword after them, and the words
// of a value that is a choice or a colour.
template <class Rows>
std::vector<WordSlot> slots_of(const Rows& rows) {
  std::vector<WordSlot> slots;
  for (const auto& row : rows) add_word(slots, "", 1, "", nth_word(row.words, 1));
  for (const auto& row : rows) {
    std::string_view first = lowered(nth_word(row.words, 1));
    auto selector = [&](int position) {
      return position >= 3 ? lowered(nth_word(row.words, 2)) : std::string_view();
    };
    for (int n = 2; n <= keyword_count(row); ++n)
      add_word(slots, first, n, selector(n), nth_word(row.words, n));
    int at = value_position(row);
    if (row.form == ValueForm::Choice)
      for (const ValueName& c : row.choices) add_word(slots, first, at, selector(at), c.name);
    // The words of a colour value stand anywhere after the element, in any statement.
    if (row.form == ValueForm::Colour) {
      for (const ValueName& c : COLOUR_NAMES) add_word(slots, "", 0, "", c.name);
      add_word(slots, "", 0, "", COLOUR_ON);
      for (std::string_view w : COLOUR_BLINK_WORDS) add_word(slots, "", 0, "", w);
    }
    for (const WordPlace& place : row.words_taken) {
      int position = place.position == 0                ? at
                     : place.position == ANY_WORD_PLACE ? 0
                                                        : place.position;
      for (std::string_view w : place.words) add_word(slots, first, position, selector(position), w);
    }
  }
  return slots;
}

// One row per place, laid out as the statements read.
// clang-format off
std::vector<LanguageGroup> build() {
  std::vector<LanguageGroup> g;
  std::vector<WordSlot> outside;
  for (const SectionOpener& s : section_openers()) add_word(outside, "", 1, "", s.keyword);
  for (const OutsideWord& o : OUTSIDE_STATEMENTS) add_word(outside, "", 1, "", o.word);
  add_word(outside, "", 1, "", END_WORD);
  g.push_back({"Outside sections", {}, outside});
  g.push_back({"System section", openers_of(parse_system_section), slots_of(system_statements())});
  g.push_back({"Equipment section", openers_of(parse_equipment_section),
               slots_of(equipment_statements())});
  g.push_back({"Matrix section", openers_of(parse_matrix_section), slots_of(matrix_statements())});
  g.push_back({"Session section", openers_of(parse_session_section),
               slots_of(session_statements())});
  g.push_back({"Language section", openers_of(parse_language_section),
               slots_of(language_statements())});
  g.push_back({"Colours section", openers_of(parse_colours_section),
               slots_of(colour_statements())});
  g.push_back({"Reader section", openers_of(parse_reader_section), slots_of(reader_statements())});
  g.push_back({"Protocol section", openers_of(parse_protocol_section),
               slots_of(protocol_statements())});
  g.push_back({"Area section", openers_of(parse_area_section), slots_of(area_statements()),
               Words(area_class_words().begin(), area_class_words().end())});
  // The verbs are looked up after the statements, at the same place.
  std::vector<WordSlot> menu_slots = slots_of(menu_statements());
  for (std::string_view verb : verb_words()) add_word(menu_slots, "", 1, "", verb);
  g.push_back({"Menu section", openers_of(parse_menu_section), menu_slots, modifier_words()});
  g.push_back({"Privilege levels", {}, {{"", 0, "", priv_words()}}});
  Words attributes;
  for (const MessageAttribute& a : MESSAGE_ATTRIBUTES) attributes.push_back(a.name);
  g.push_back({"Message attributes", {}, {{"", 0, "", attributes}}});
  return g;
}
// clang-format on

}  // namespace

// The table is built on the first call and not changed afterwards, so the group pointers handed
// out by the two lookups below stay valid.
const std::vector<LanguageGroup>& control_language() {
  static const std::vector<LanguageGroup> groups = build();
  return groups;
}

// Null means that the word opens no group, which is also the answer for outside statements such as
// "include" and "end".
const LanguageGroup* group_opened_by(std::string_view opener) {
  for (const LanguageGroup& g : control_language())
    for (std::string_view o : g.openers)
      if (same_word(o, opener)) return &g;
  return nullptr;
}

// The title must match exactly, unlike an opener, which is compared with same_word. Changing a
// title in build() therefore makes lookups by the old one return null.
const LanguageGroup* group_named(std::string_view name) {
  for (const LanguageGroup& g : control_language())
    if (g.name == name) return &g;
  return nullptr;
}

// Collects the words of every row that fits, in table order and without removing duplicates; the
// result is empty when none fits. For the Session section, `upload`, position 4 and second word
// "check", it returns just "extension".
std::vector<std::string_view> words_at(const LanguageGroup& group, std::string_view statement,
                                       int position, std::string_view word_2) {
  std::vector<std::string_view> out;
  for (const WordSlot& s : group.slots) {
    bool position_fits = s.position == 0 || s.position == position;
    // A row naming a statement fits only from the second word on. Without the test for position >
    // 1, a position 0 row such as that of `menufile` would offer its words in place of the
    // statement.
    bool fits = s.statement.empty()
                    ? position_fits
                    : position > 1 && position_fits && same_word(s.statement, statement);
    if (fits && (s.selector.empty() || same_word(s.selector, word_2)))
      out.insert(out.end(), s.words.begin(), s.words.end());
  }
  if (position == 1) out.insert(out.end(), group.prefixes.begin(), group.prefixes.end());
  return out;
}
