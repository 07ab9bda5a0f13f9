#pragma once
#include <string_view>

struct RunState;

// Gives the area settings their defaults and writes the parameter file (record, then heap)
// beside the control-file argument, when every required section was present.
void write_prm_file(RunState& state, std::string_view ctl_argument);
