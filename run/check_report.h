#pragma once
// What a --check run tells at its end: every output a run would write, as new, changed or
// unchanged (with --diff, the fields that change), every directory and message base it would
// create, and the exit code a run would end with.
#include <string>
#include <vector>

#include "run/run_commit.h"

struct RunState;

// The exit code the same command would end with without --check (an output not written, or
// a warning under --strict, gives 1), and the one --check itself ends with (any warning, or an
// output not written, gives 1).
int run_exit_code(const RunState& state);
int check_exit_code(const RunState& state);

std::string check_report(const RunState& state, const std::vector<OutputPlan>& plans);
