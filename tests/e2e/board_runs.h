#pragma once
// Whole runs of the built kelp over a copy of the example board, for the fault-injection and
// kill tests: a board as a tree of files, runs with a file function failed or the process
// killed at its k-th call, and the checks every such run must pass.
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace kelp_test {

// Every ordinary file below a folder, by its path relative to it, with its bytes, and every
// folder, by its path and a slash, with no bytes. The run lock's file is left out: it is the
// same empty file before and after any run.
using FileTree = std::map<std::string, std::string>;
FileTree read_tree(const std::filesystem::path& root);
// Makes the folder hold exactly `wanted`, when it holds `now`: only what differs is written.
void restore_tree(const std::filesystem::path& root, const FileTree& now, const FileTree& wanted);
void write_tree(const std::filesystem::path& root, const FileTree& tree);

// What the preloaded library does at the `call`-th call of `function`: fail it with `error`,
// or kill the process there (error 0).
struct Injection {
  std::string function;
  long call = 0;
  int error = 0;
};

struct KelpRun {
  int exit_code = -1;  // -1: ended by a signal
  int signal = 0;
  std::string output;
};
// Runs the built kelp on `board/board.ctl` with C: at `board` and the given switches,
// under the fault library when an injection is given; `counts` receives its call counts.
KelpRun run_kelp_on(const std::filesystem::path& board, const std::vector<std::string>& switches,
                    const std::optional<Injection>& injection,
                    const std::filesystem::path& counts = {});
// The call counts a run under the fault library wrote to `counts` (which goes).
std::map<std::string, long> read_counts(const std::filesystem::path& counts);

// Each file's versions (nothing: the file is not there) that a run may leave: the one before
// it, the one after it, and any that the run puts in place on its way, as a run killed before
// each of its renames shows them. Once a run puts every output in place once, at its end,
// these are the older and the new version of each file alone.
using FileVersions = std::map<std::string, std::set<std::optional<std::string>>>;

// The example board before and after one compile with -x -u, and the versions in between.
struct BoardStates {
  FileTree before;
  FileTree after;
  FileVersions versions;
  std::string output;  // what the compile prints
  std::map<std::string, long> calls;  // the calls of each file function it makes
};
// The example board as shipped, before its first compile.
BoardStates first_compile_states(const std::filesystem::path& scratch);
// The example board over an older compile of it: the same board with other names and texts,
// so that the outputs of the two compiles differ.
BoardStates recompile_states(const std::filesystem::path& scratch);

// What is wrong with the tree a stopped or failed run left: files in none of their versions
// (cut or mixed), temporaries left behind, message bases the board could not open (a data file
// without its index, or without a whole header).
std::vector<std::string> check_files(const FileVersions& versions, const FileTree& after);
std::vector<std::string> unusable_message_bases(const FileTree& after);
bool is_temporary(const std::string& name);
// The commit record a run stopped between its first and its last rename leaves beside the
// control file, for the next run to finish.
inline constexpr const char* COMMIT_RECORD = "board.kelp-commit";
// The files that go together (AREA.DAT, its index and name list, MSGALIAS.DAT), named when
// the tree does not hold them all as they were before the run, or all as they are after it.
std::vector<std::string> area_files_out_of_step(const BoardStates& states, const FileTree& tree);
// A file or folder of the board's backup sets: kept by the run, not one of its outputs, and
// named by the time it was made.
bool is_backup(const std::string& name);

}  // namespace kelp_test
