#pragma once
// Runs a program as its own process and measures its wall time and peak memory.
#include <filesystem>
#include <string>
#include <vector>

namespace bench {

struct RunFigures {
  double seconds = 0;
  double peak_mb = 0;  // the largest resident set of the process, in MB
  int exit_code = 0;
};

// Runs `argv` in `dir` with KELP_DRIVE_C set to `dir`, its output thrown away, after writing
// back every dirty buffer of the system. Ends the benchmark when the program fails or, with
// `most_exit` above 0, exits above it (kelpdump --diff says 1 for files that differ).
RunFigures measured_run(const std::vector<std::string>& argv, const std::filesystem::path& dir,
                        int most_exit = 0);
// The seconds of a measured_run that must exit 0.
double timed_run(const std::vector<std::string>& argv, const std::filesystem::path& dir);

}  // namespace bench
