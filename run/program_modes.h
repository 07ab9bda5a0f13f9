#pragma once
// What the command line asks kelp to do: show its version or its help, list or restore the
// backup sets, refuse an option that needs --check or goes against it, or compile (with
// --check, a compile that writes nothing and reports what it would do).
#include <string>
#include <vector>

#include "run/long_option_table.h"

struct RunState;

enum class ProgramMode {
  version,        // --version: the version alone
  needs_check,    // an option that only shows what a run would do, without --check
  refuses_check,  // an option that changes the board, with --check
  backups,        // --backups: the backup sets listed
  restore,        // --restore: a backup set put back
  bad_option,     // an unknown long option: the banner, the invalid-parameter message
  help,           // --help, or -h when no -h.Ctl exists: the banner and the usage text
  compile,
};

ProgramMode program_mode(const SplitArguments& split);

// Runs the mode the arguments after the program name ask for and returns the exit code.
int run_program(RunState& state, const std::vector<std::string>& args);
