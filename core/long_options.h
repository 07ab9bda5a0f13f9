#pragma once
// kelp's own options, written as `--name` or `--name=value` after the control-file name.
// The system's switch syntax never accepts a word that begins with two dashes, so no command
// line of the system changes meaning. Each option is one row of the table in
// run/long_option_table.cpp.
#include <optional>
#include <string>
#include <string_view>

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

// A number of backup sets, as --keep-backups and KELP_KEEP_BACKUPS give it: 0 to 999.
std::optional<int> parse_set_count(std::string_view text);
