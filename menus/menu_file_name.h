#pragma once
// The file a menu name stands for: what the Menu section writes and the board opens.
#include <string>
#include <string_view>

#include "formats/menu_file.h"

struct RunState;

// By the menu path of the run's parameter record (menu_file_name of formats/menu_file.h).
std::string menu_file_name(const RunState& state, std::string_view name);
