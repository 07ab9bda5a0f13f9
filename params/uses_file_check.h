#pragma once
// The check a "uses" statement makes while the parameter file is produced, so that a misspelt
// display file is reported at compile time rather than by the board.
#include <string>

struct RunState;

// Warns when neither the qualified name nor the name with ".BBS" exists.
void check_uses_file(RunState& state, const std::string& qualified_name);
