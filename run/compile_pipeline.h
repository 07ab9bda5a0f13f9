#pragma once
// The compile: the control file read whole and dispatched to the sections, the outputs written
// and committed together, from the processing line to "Done!".
#include <string>

#include "run/long_option_table.h"

struct RunState;

// Compiles the board the command line names (the banner is already shown) and returns the
// exit code; a bad command line or a fatal error throws FatalError after its message.
int compile_board(RunState& state, const SplitArguments& split);

// The steps of a compile between the lock and the commit, which the language server's compile
// takes too: the main control file (a host path) read whole; then every output it asks for
// made and held (under --check only planned). `ctl_argument` is the control file as the
// command line names it, without ".Ctl": the parameter file is written beside it.
void read_board(RunState& state, const std::string& main_file);
void hold_outputs(RunState& state, const std::string& ctl_argument);
