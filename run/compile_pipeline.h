#pragma once
// The compile: the control file read whole and dispatched to the sections, the outputs written
// and committed together, from the processing line to "Done!".
#include "run/long_option_table.h"

struct RunState;

// Compiles the board the command line names (the banner is already shown) and returns the
// exit code; a bad command line or a fatal error throws FatalError after its message.
int compile_board(RunState& state, const SplitArguments& split);
