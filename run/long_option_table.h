#pragma once
// The table of kelp's long options: taking them out of the command line, and their --help list.
#include <optional>
#include <string>
#include <vector>

#include "core/long_options.h"

struct SplitArguments {
  std::vector<std::string> system_args;  // the control-file name and the system's switches
  LongOptions options;
  std::optional<std::string> bad_option;  // the first long option not known, as written
  // The first option given that only works with --check when --check is not given, as
  // written (--diff); or --check given with an option that changes the board (--restore).
  std::optional<std::string> option_needing_check;
  std::optional<std::string> option_refusing_check;
};

// Takes kelp's long options out of the arguments after the program name. Options that stand
// in place of a control-file name (--help, --version) are recognised in first place too.
SplitArguments split_long_options(const std::vector<std::string>& args);

// The --help list of the long options, one line each (the usage text comes before it).
std::string long_options_help();
