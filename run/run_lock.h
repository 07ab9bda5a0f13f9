#pragma once
// One run at a time on a board: a run holds an exclusive lock on the lock file beside its
// control file from before it reads the control file until it ends, so two runs never
// interleave their outputs, and a run holding it may remove what a stopped run left behind.
#include <string_view>

struct RunState;

// The lock file's name, in the control file's folder.
inline constexpr std::string_view RUN_LOCK_NAME = ".kelp.lock";
// How long a run under -u waits for another run by default (KELP_LOCK_TIMEOUT, in seconds).
inline constexpr double RUN_LOCK_TIMEOUT_DEFAULT = 60;

// Takes the board's lock for the run: at once when it is free; otherwise, with a note, after
// waiting for the other run (under -u at most KELP_LOCK_TIMEOUT seconds). With --check, or when
// the time is up, the run ends with an error instead. `ctl_host_path` is the control file
// as the command line names it.
void take_run_lock(RunState& state, std::string_view ctl_host_path);
