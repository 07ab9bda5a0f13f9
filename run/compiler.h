#pragma once
// One whole run of the compiler, from the banner to "Done!".
#include <string>
#include <vector>

#include "core/kelp_version.h"

struct RunState;

// Runs the compiler on the arguments after the program name and returns the exit code: 1 when
// an output asked for was not written (or, with --strict or --check, after any warning), else
// 0. A bad command line or any fatal error throws FatalError after its message; main turns
// that into exit code 1.
int run_kelp(RunState& state, const std::vector<std::string>& args);
