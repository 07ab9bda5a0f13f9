#pragma once
// What a --check run tells at its end: every output a run would write, as new, changed or
// unchanged (with --diff, the fields that change), every directory and message base it would
// create, and the exit code a run would end with.
#include <string>
#include <vector>

#include "run/run_commit.h"

struct RunState;

std::string check_report(const RunState& state, const std::vector<OutputPlan>& plans);
