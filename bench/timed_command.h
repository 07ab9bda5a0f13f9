#pragma once
// Runs a program as its own process and measures its wall time.
#include <filesystem>
#include <string>
#include <vector>

namespace bench {

// Runs `argv` in `dir` with KELP_DRIVE_C set to `dir`, its output thrown away, after writing
// back every dirty buffer of the system; returns the seconds it took. Ends the benchmark when the program fails.
double timed_run(const std::vector<std::string>& argv, const std::filesystem::path& dir);

}  // namespace bench
