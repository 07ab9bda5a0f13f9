#pragma once
// kelp's own options, written as `--name` or `--name=value` after the control-file name.
// The system's switch syntax never accepts a word that begins with two dashes, so no command
// line of the system changes meaning. Each option is one row of the table in
// long_options.cpp.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct LongOptions {
  bool check = false;        // compile, change nothing on disk, list what would change
  bool strict = false;       // any warning fails the run and replaces no output
  bool diagnostics = false;  // PATH:LINE: warning|error: TEXT on standard error
  bool diff = false;         // with --check: the field diff of every output that would change
  bool help = false;
  bool version = false;
  bool backups = false;                // list the board's backup sets instead of compiling
  bool restore = false;                // put a backup set back instead of compiling
  std::string restore_set;             // --restore SET, --restore=SET; empty for the newest
  std::optional<int> keep_backups;     // --keep-backups=N: the sets kept (0: no backups)
};

struct SplitArguments {
  std::vector<std::string> system_args;  // the control-file name and the system's switches
  LongOptions options;
  std::optional<std::string> bad_option;  // the first long option not known, as written
};

// A number of backup sets, as --keep-backups and KELP_KEEP_BACKUPS give it: 0 to 999.
std::optional<int> parse_set_count(std::string_view text);

// Takes kelp's long options out of the arguments after the program name. Options that stand
// in place of a control-file name (--help, --version) are recognised in first place too.
SplitArguments split_long_options(const std::vector<std::string>& args);

// The --help list of the long options, one line each (the usage text comes before it).
std::string long_options_help();
