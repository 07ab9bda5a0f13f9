#pragma once
// A section whose statements are not compiled yet: its lines are read up to "end" and each
// statement is reported as unknown.
#include "driver/control_file_reader.h"
#include "driver/run_state.h"

inline void parse_stand_in_section(RunState& state, ControlFile& file) {
  statement_loop(state, file, [](std::string&, std::string_view) { return false; });
}
