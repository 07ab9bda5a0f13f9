// The example board compiled with -x over an older compile of it while the k-th call of one
// file function fails, for every file function and every k of the run, the errors EIO, ENOSPC
// and EACCES taken in turn (KELP_FAULT_ALL_ERRORS=1 tries all three at every k). Each run
// ends with exit code 0 and every output right, or with exit code 1 and a message; either way
// no file is left cut or mixed, no temporary stays and every message base can be opened.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "e2e/board_runs.h"
#include "e2e/sweep.h"
#include "test_support.h"

using namespace kelp_test;

namespace {

constexpr int ERRORS[] = {EIO, ENOSPC, EACCES};

}  // namespace

TEST(FaultInjection, EveryFailedFileCallEndsInTheOldOrTheNewBoard) {
  ScratchDir dir;
  const BoardStates states = recompile_states(dir.path() / "states");
  const bool all_errors = std::getenv("KELP_FAULT_ALL_ERRORS") != nullptr;
  std::vector<Injection> injections;
  for (const auto& [function, calls] : states.calls)
    for (long k = 1; k <= calls; ++k)
      for (size_t e = 0; e < std::size(ERRORS); ++e)
        if (all_errors || e == static_cast<size_t>(k) % std::size(ERRORS))
          injections.push_back({function, k, ERRORS[e]});
  ASSERT_GT(injections.size(), 300u);  // the library counted the run's calls

  std::vector<std::string> faults = sweep(dir.path(), states.before, injections,
      [&](const Injection& in, const KelpRun& run, const FileTree& after, Worker& worker) {
    std::vector<std::string> wrong;
    if (run.exit_code == 0) {
      // A run that went on without an output ends with exit code 1: exit code 0 means that
      // every output is the new one. The backup sets are named by their time.
      for (const auto& [name, bytes] : states.after) {
        if (is_backup(name)) continue;
        auto found = after.find(name);
        if (found == after.end() || found->second != bytes) wrong.push_back(name + ": not right");
      }
      for (const auto& [name, bytes] : after)
        if (!states.after.count(name) && !is_temporary(name) && !is_backup(name))
          wrong.push_back(name + ": not an output of the board");
    } else if (run.exit_code == 1) {
      // The message: what the run printed is more than the start of a whole run's output.
      if (states.output.starts_with(run.output)) wrong.push_back("exit code 1 without a message");
      for (const std::string& w : check_files(states.versions, after))
        if (!is_temporary(w.substr(0, w.find(':')))) wrong.push_back(w);
    } else {
      wrong.push_back("ended by signal " + std::to_string(run.signal));
    }
    for (const std::string& base : unusable_message_bases(after)) wrong.push_back(base);
    // A backup set announced is there, with its CONTENTS.
    if (size_t at = run.output.find("kept as backup set "); at != std::string::npos) {
      at += 19;
      std::string set = run.output.substr(at, run.output.find(';', at) - at);
      if (!after.count("board.kelp-backups/" + set + "/CONTENTS"))
        wrong.push_back("backup set " + set + " announced, and not there");
    }
    // A temporary stays only where its removal was the call that failed, or with the commit
    // record of a run that failed among its renames; the next run removes it or puts it in
    // place.
    const bool stopped_commit = after.count(COMMIT_RECORD) > 0;
    if (!stopped_commit)
      for (const std::string& w : area_files_out_of_step(states, after)) wrong.push_back(w);
    bool temporaries = std::any_of(after.begin(), after.end(),
                                   [](const auto& entry) { return is_temporary(entry.first); });
    if (temporaries && in.function != "unlink" && !stopped_commit)
      wrong.push_back("a temporary left behind");
    if (temporaries) {
      KelpRun next = worker.run({"-x", "-u"}, std::nullopt);
      if (stopped_commit && next.output.find("Note: the run before this one stopped") ==
                                std::string::npos)
        wrong.push_back("the next run did not finish the commit:\n" + next.output);
      for (const auto& [name, bytes] : worker.tree())
        if (is_temporary(name)) wrong.push_back(name + ": still there after the next run");
    }
    return wrong;
  });
  report_faults(faults, injections.size());
}
