#pragma once
// Many runs of the built kelp, one injection each, spread over every core: each worker has a
// board of its own, put back to the starting tree before each run by writing only what the
// last run changed.
#include <functional>

#include "e2e/board_runs.h"

namespace kelp_test {

class Worker {
 public:
  Worker(std::filesystem::path board, const FileTree& start);
  // Puts the board back as it started.
  void reset();
  // Runs kelp -x -u on the board, and reads what it left.
  KelpRun run(const std::vector<std::string>& switches, const std::optional<Injection>& injection);
  // The board as the last run left it.
  const FileTree& tree() const { return tree_; }
  const std::filesystem::path& board() const { return board_; }

 private:
  std::filesystem::path board_;
  const FileTree& start_;
  FileTree tree_;
};

// What is wrong after one run (nothing when all is well).
using RunCheck = std::function<std::vector<std::string>(
    const Injection& injection, const KelpRun& run, const FileTree& after, Worker& worker)>;

// Runs kelp -x -u once for each injection, from the starting tree, and checks each run. Gives
// one text for each run with something wrong: the injection, what is wrong, the run's output.
std::vector<std::string> sweep(const std::filesystem::path& scratch, const FileTree& start,
                               const std::vector<Injection>& injections, const RunCheck& check);

// Fails the test when there are faults: the first few in full, one line for the others.
void report_faults(const std::vector<std::string>& faults, size_t runs);

}  // namespace kelp_test
