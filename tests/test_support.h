#pragma once
// Shared fixtures: a scratch folder on the real disk, an in-process run with captured console
// output and scripted answers, and running the built programs as a user would.
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/run_state.h"

namespace kelp_test {

// A fresh temporary folder, removed at the end of the test. While it lives, the current
// directory is the folder and KELP_DRIVE_C points at it.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Writes a file (creating its folders) relative to the folder.
  void write(const std::string& relative, const std::string& content) const;
  std::string read(const std::string& relative) const;
  std::vector<uint8_t> read_bytes(const std::string& relative) const;
  bool exists(const std::string& relative) const;

 private:
  std::filesystem::path path_;
  std::filesystem::path old_cwd_;
};

// A RunState whose console writes into `output` and answers prompts from `answers`.
struct CapturedRun {
  std::string output;
  std::deque<std::string> answers;
  RunState state;
  CapturedRun();
};

// Stores a system path as the System section would have, without its checks.
void set_system_path(RunState& state, const std::string& path);

// Commits the outputs a writer called on its own has held, as the end of a run does (without
// backups).
void commit_held(RunState& state);

// The note that follows a failure the host gave a reason for: the file as shown, and as the
// host path below the current directory.
std::string host_note(const std::string& shown, const std::string& relative,
                      const std::string& reason = "No such file or directory");

// Runs the compiler in-process; returns the exit code main would give.
int run_in_process(CapturedRun& run, const std::vector<std::string>& args);

struct ProcessResult {
  int exit_code;
  std::string output;
};
// Runs a built program with the arguments, in the current directory, with `input` on its
// standard input.
ProcessResult run_program(const std::string& program, const std::vector<std::string>& args,
                          const std::string& input = "");

}  // namespace kelp_test
