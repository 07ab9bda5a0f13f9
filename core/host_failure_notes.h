#pragma once
// The host's reason for a failure the system reports in its own words ("Can't open colour data
// file"): a note after the message naming the file on the host and why, once per file and
// reason in a run, and the same words in the message's --diagnostics line.
#include <optional>
#include <string>
#include <string_view>

#include "host/failures.h"

struct RunState;

// The --diagnostics text of a message about the failure: its own words, then the host path
// and the reason in parentheses.
std::string with_host_reason(std::string_view console_message, const host::HostFailure& failure);
// Prints "Note: NAME is HOST PATH on the host: REASON." the first time the file and reason
// come up in the run.
void note_host_failure(RunState& state, const host::HostFailure& failure);
