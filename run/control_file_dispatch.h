#pragma once
// The one loop over the input: reads a control file whole, dispatching the statements that
// stand outside sections (the section keywords, "section" blocks, includes and the Opus
// file-name statements) to the section parsers.
#include <string_view>

struct RunState;

// Reads a control file named by a DOS path (an included file).
void read_control_file(RunState& state, std::string_view dos_name);
// Reads the control file named on the command line (a host path).
void read_main_control_file(RunState& state, std::string_view host_name);
