#pragma once
// The menu command verbs: each option line names its command by a verb, and the menu file
// stores the verb's command number. The hundreds digit groups the commands: 1xx menu and
// display, 2xx external programs, 3xx general, 4xx message area, 5xx file area, 6xx user
// settings, 7xx message editor, 8xx chat.
#include <array>
#include <cstdint>
#include <string_view>

struct RunState;

struct Verb {
  std::string_view name;  // lower case
  uint16_t number;
};

constexpr size_t VERB_COUNT = 104;

// Sorted by name once at start-up (sort_verb_table), then searched by lookup_verb.
struct VerbTable {
  std::array<Verb, VERB_COUNT> verbs;
};

// The verbs in command-number order, as they are listed before sorting.
VerbTable unsorted_verb_table();

void sort_verb_table(RunState& state);
// The command number of the verb named by the word (any letter case, whole word), or 0.
uint16_t lookup_verb(const VerbTable& table, std::string_view word);
// The commands that read an argument word after the verb.
bool verb_takes_argument(uint16_t command);

constexpr uint16_t VERB_DISPLAY_MENU = 101;
constexpr uint16_t VERB_DISPLAY_FILE = 102;
