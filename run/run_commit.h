#pragma once
// The end of a run: every output held in the run reaches the disk here, together and once,
// after the control file has been read whole and nothing can be fatal any more. --check and
// --strict decide here that nothing is written, and the older versions of the files replaced
// are kept as a backup set first.
#include <optional>
#include <string>
#include <vector>

#include "core/run_outputs.h"

struct RunState;

enum class OutputChange { created, changed, unchanged };

// A held output beside the file it would replace.
struct OutputPlan {
  HeldOutput* output;
  OutputChange change;
  std::optional<std::vector<uint8_t>> present;  // the file on disk, when there is one
};

struct RunEnd {
  int exit_code = 0;
  std::string report;  // kelp's own lines, printed after "Done!"
};

// Commits the run's outputs (or, with --check or a failed --strict run, leaves them all
// unwritten). A fatal failure prints its message and throws FatalError with every older file
// still in place.
RunEnd commit_run(RunState& state, const std::string& ctl_argument);
