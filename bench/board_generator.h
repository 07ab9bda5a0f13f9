#pragma once
// The benchmark's boards: the example board's own set-up with generated areas, menus,
// protocols and languages, laid out in a folder ready to compile.
#include <filesystem>
#include <string>

namespace bench {

struct BoardShape {
  int areas = 1296;  // half of them *.MSG directories, half Plexa bases with renum limits
  int menus = 100;
  int options_per_menu = 40;
  int protocols = 16;
  int languages = 8;
  // Every this many areas (none when 0), from the first, describe their messages, files and
  // origin in other words: the same board as a sysop edits it, for a comparison of two trees
  // that partly differ.
  int edited_every = 0;
};

// Writes the board into `dir` (which must exist and be empty): board.ctl and its includes,
// the display and language files they name, and the directories the set-up expects.
void lay_board(const std::filesystem::path& dir, const BoardShape& shape);

// A control file of `lines` lines in a Session section, alternating comments and statements.
std::string line_board(int lines);

}  // namespace bench
