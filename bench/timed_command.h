#pragma once
// Runs a program as its own process and measures its wall time and peak memory.
#include <filesystem>
#include <string>
#include <vector>

namespace bench {

struct RunFigures {
  double seconds = 0;
  int exit_code = 0;
};

// Runs `argv` in `dir` with KELP_DRIVE_C set to `dir`, its output thrown away, after writing
// back every dirty buffer of the system. Ends the benchmark when the program fails or, with
// `most_exit` above 0, exits above it (kelpdump --diff says 1 for files that differ).
RunFigures measured_run(const std::vector<std::string>& argv, const std::filesystem::path& dir,
                        int most_exit = 0);
// The seconds of a measured_run that must exit 0.
double timed_run(const std::vector<std::string>& argv, const std::filesystem::path& dir);

// The largest resident set, in MB, of `argv` run in `dir` as measured_run runs it (untimed).
// The peak that wait4 gives for a child is never below the size of its parent when it was
// forked, as exec keeps the larger mark: the program is started from a small process, this
// benchmark's own program run afresh as peak_of_main.
double peak_mb(const std::vector<std::string>& argv, const std::filesystem::path& dir,
               int most_exit = 0);
// The small process: `DIR PROGRAM ARGS...` run, its peak in KB and its exit code printed on
// standard output. main hands it its arguments after PEAK_OF_OPTION.
inline constexpr const char* PEAK_OF_OPTION = "--peak-of";
int peak_of_main(int argc, char** argv);

}  // namespace bench
