#pragma once
// The file a menu name stands for: what the Menu section writes and the board opens.
#include <string>
#include <string_view>

struct RunState;

// The menu path goes in front of a plain name; a name with a drive or a directory is taken
// as written. ".MNU" follows.
std::string menu_file_name(const RunState& state, std::string_view name);
