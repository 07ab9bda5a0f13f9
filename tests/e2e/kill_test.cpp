// A run of the example board killed with SIGKILL at the k-th call of one file function, then
// a clean run. After the kill every file is in one of its versions (the older, the new, or one
// the run puts in place on its way), never cut or mixed, and every message base can be opened;
// the area files are all older or all new once the next run has started; after the clean run
// the board is exactly as one whole run makes it, with no temporary left.
// Sampled: about KILLS_PER_FUNCTION calls of each function, its first and last among them.
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>

#include "e2e/board_runs.h"
#include "e2e/sweep.h"
#include "test_support.h"

using namespace kelp_test;

namespace {

constexpr long KILLS_PER_FUNCTION = 12;

std::vector<Injection> sampled_kills(const std::map<std::string, long>& calls) {
  std::vector<Injection> kills;
  for (const auto& [function, count] : calls) {
    if (count == 0) continue;
    long step = std::max(1L, count / KILLS_PER_FUNCTION);
    for (long k = 1; k < count; k += step) kills.push_back({function, k, 0});
    kills.push_back({function, count, 0});
  }
  return kills;
}

// A run whose control file is fatal at its first line, the control file put back after it.
KelpRun run_stopping_at_once(Worker& worker) {
  const std::filesystem::path ctl = worker.board() / "board.ctl";
  const std::string text = worker.tree().at("board.ctl");
  std::ofstream(ctl, std::ios::binary) << "include Missing.ctl\n" << text;
  KelpRun run = worker.run({"-x", "-u"}, std::nullopt);
  std::ofstream(ctl, std::ios::binary) << text;
  return run;
}

void kill_then_clean_run(const BoardStates& states, const std::filesystem::path& scratch) {
  std::vector<Injection> kills = sampled_kills(states.calls);
  std::vector<std::string> faults = sweep(scratch, states.before, kills,
      [&](const Injection&, const KelpRun& run, const FileTree& after, Worker& worker) {
    std::vector<std::string> wrong;
    if (run.signal != SIGKILL) wrong.push_back("not killed");
    // A kill leaves the temporary being written; the clean run removes it.
    for (const std::string& w : check_files(states.versions, after))
      if (!is_temporary(w.substr(0, w.find(':')))) wrong.push_back(w);
    for (const std::string& base : unusable_message_bases(after)) wrong.push_back(base);
    // Across files: the area files go together, unless the run was stopped among its renames;
    // then the next run puts the rest in place before anything else, even one that stops at
    // its control file's first line.
    if (!after.count(COMMIT_RECORD)) {
      for (const std::string& w : area_files_out_of_step(states, after)) wrong.push_back(w);
    } else {
      KelpRun next = run_stopping_at_once(worker);
      if (next.output.find("Note: the run before this one stopped") == std::string::npos)
        wrong.push_back("the next run did not finish the commit:\n" + next.output);
      if (worker.tree().count(COMMIT_RECORD)) wrong.push_back("the commit record is still there");
      for (const std::string& w : area_files_out_of_step(states, worker.tree()))
        wrong.push_back(w + " after the next run");
    }
    KelpRun clean = worker.run({"-x", "-u"}, std::nullopt);
    if (clean.exit_code != 0) wrong.push_back("the clean run failed:\n" + clean.output);
    for (const auto& [name, bytes] : worker.tree())
      if (!is_backup(name) && (!states.after.count(name) || states.after.at(name) != bytes))
        wrong.push_back(name + ": not as a whole run makes it");
    for (const auto& [name, bytes] : states.after)
      if (!is_backup(name) && !worker.tree().count(name))
        wrong.push_back(name + ": missing after the clean run");
    return wrong;
  });
  report_faults(faults, kills.size());
}

}  // namespace

// The first compile makes the message bases and folders: a kill in the middle of making a base
// must leave none that the board, or the next run, takes for a whole one.
TEST(KillTest, FirstCompileKilledThenRunAgain) {
  kelp_test::ScratchDir dir;
  kill_then_clean_run(first_compile_states(dir.path() / "states"), dir.path());
}

TEST(KillTest, RecompileKilledThenRunAgain) {
  kelp_test::ScratchDir dir;
  kill_then_clean_run(recompile_states(dir.path() / "states"), dir.path());
}
