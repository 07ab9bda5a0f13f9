#pragma once
// A menu file: its header, one option per line of the menu, and the string area their text
// fields point into.
#include <span>
#include <string>
#include <string_view>

#include "readers/file_kinds.h"

bool menu_name_fits(std::string_view upper_name);
std::string menu_misfit(std::span<const uint8_t> bytes);
void show_menu(const DumpInput& input, DumpNode& body);

// A command number with the verbs that give it: "goodbye (301)".
DumpNode verb_node(std::string key, uint16_t command);
