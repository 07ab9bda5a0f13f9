#pragma once
// kelp CTL --backups and kelp CTL --restore [SET]: the board's backup sets listed, and one put
// back. Both run in place of a compile and return the exit code.
#include <string>

struct Console;
struct LongOptions;

// Each set, newest first: its name, when and by what it was made, then one line per file
// telling how the kept version differs from today's file.
int list_backups(const Console& console, const std::string& ctl_argument);
// Puts the set named (the newest when `set_name` is empty) back, each file atomically; what it
// replaces is kept as a new set first, so a restore can itself be undone. Every file written
// is complete before the first one replaces its older version.
int restore_backup(const Console& console, const std::string& ctl_argument,
                   const std::string& set_name, const LongOptions& options);
