#pragma once
struct RunState;

// Sorts the menu verbs by name once at start-up, for the binary search of the Menu section.
void sort_verb_table(RunState& state);
