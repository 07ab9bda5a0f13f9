#pragma once
// The words of the control language, group by group: which words a statement accepts at each
// place. The manual page kelp-ctl(5) is checked against it, and the compiler-style messages
// take their "did you mean" words from it.
#include <string_view>
#include <vector>

// The words a statement accepts at one place of its line.
struct WordSlot {
  std::string_view statement;  // the first word; empty: the group's statements themselves
  int position;                // the word's number in the line; 0: any word after the first
  std::string_view selector;   // word 2 must be this; empty: any
  std::vector<std::string_view> words;
};

struct LanguageGroup {
  std::string_view name;  // the title of its part of the manual page
  // The first words that open the section; empty for the groups of value words.
  std::vector<std::string_view> openers;
  std::vector<WordSlot> slots;
  // Words that may stand in front of a statement and change what it applies to (an area's
  // privilege class, a menu option's modifiers).
  std::vector<std::string_view> prefixes = {};
};

const std::vector<LanguageGroup>& control_language();

// The group a section opener leads into, or null.
const LanguageGroup* group_opened_by(std::string_view opener);
// The group of that name, or null.
const LanguageGroup* group_named(std::string_view name);

// The words valid at a place of a line of the group: word `position` of a line whose first
// word is `statement` and whose second is `word_2`, the prefixes taken off.
std::vector<std::string_view> words_at(const LanguageGroup& group, std::string_view statement,
                                       int position, std::string_view word_2);
