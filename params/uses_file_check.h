#pragma once
// The check a "uses" statement makes while the parameter file is produced, so that a misspelt
// display file is reported at compile time rather than by the board.
#include <string>

struct RunState;

// Warns when neither the qualified name nor the name with ".BBS" exists.
void check_uses_file(RunState& state, const std::string& qualified_name);

// "uses" and "file" with a kind their section does not have: reported, the name still
// qualified (which needs the system path) and, for "uses", looked for.
void uses_other_kind(RunState& state, std::string& line);
void file_other_kind(RunState& state, std::string& line);
