#pragma once
// The reference text of the statements, read from the control language's manual page (the
// page is built into the program): what an editor shows for a statement and a word.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// One statement's entry of the page, in Markdown.
struct ReferenceEntry {
  std::string head;     // the statement's forms
  std::string body;     // what it does
  std::string summary;  // the first line of the body, plain
  std::vector<std::string> fields;  // the record fields it sets, as kelpdump names them
  std::string default_value;        // as the page gives it; empty when it names none
};

// The entry of the page's part `part` (the title of a section's part, "Area section") that
// fits the words of a line best (the statement's own words first); null when none does.
const ReferenceEntry* reference_for(std::string_view part, std::span<const std::string_view> words);

// The part's first entry whose forms name no statement word (a menu's option line).
const ReferenceEntry* reference_without_keyword(std::string_view part);

// The text of a part before its first statement, in Markdown; empty for no such part.
std::string part_introduction(std::string_view part);

// The manual page itself, as installed.
extern const std::string_view CONTROL_LANGUAGE_PAGE;
