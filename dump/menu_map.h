#pragma once
// kelpdump --map: how a board's menus connect, as a Graphviz digraph, read from the compiled
// files as --ctl reads them.
#include <string>

#include "dump/ctl_board.h"

// A node per menu (one for the names of a menu written under several), an edge per
// Display_Menu option labelled with its key (its description when it has none), the first
// and the edit menu marked, and a dashed node for each menu named but not on the disk. With
// `areas`, the areas too, grouped by the menus they name for themselves.
std::string menu_map(const BoardFiles& board, bool areas);
