#pragma once
// kelpdump: shows every file the compiler writes, field by field, as text or as JSON.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct DumpSinks {
  std::function<void(std::string_view)> out;  // what is shown
  std::function<void(std::string_view)> err;  // messages about files and the command line
};

// The whole program: options and file names as on the command line; returns the exit code
// (0, or 1 when the command line is wrong or any file could not be shown).
int run_kelpdump(const std::vector<std::string>& args, const DumpSinks& sinks);

