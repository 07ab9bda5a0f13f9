/*
 * Runs the program once per injection on parallel threads and collects a text for each run its
 * check finds wrong. Threads take injections from a shared atomic index and add faults to one list
 * under a mutex, while each keeps its own board folder. The check runs on those threads too, so
 * anything it shares must bear concurrent use. Faults come back in the order runs finish.
 */
#include "e2e/sweep.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace fs = std::filesystem;

namespace kelp_test {

Worker::Worker(fs::path board, const FileTree& start) : board_(std::move(board)), start_(start) {
  write_tree(board_, start_);
  tree_ = start_;
}

void Worker::reset() {
  // Relies on tree_ matching the disk, so that comparing it with start_ shows what to put back.
  restore_tree(board_, tree_, start_);
  tree_ = start_;
}

KelpRun Worker::run(const std::vector<std::string>& switches,
                    const std::optional<Injection>& injection) {
  KelpRun run = run_kelp_on(board_, switches, injection);
  tree_ = read_tree(board_);
  return run;
}

std::vector<std::string> sweep(const fs::path& scratch, const FileTree& start,
                               const std::vector<Injection>& injections, const RunCheck& check) {
  std::atomic<size_t> next{0};
  std::mutex lock;
  std::vector<std::string> faults;
  auto work = [&](unsigned w) {
    Worker worker(scratch / ("worker" + std::to_string(w)), start);
    for (size_t n = next++; n < injections.size(); n = next++) {
      const Injection& in = injections[n];
      worker.reset();
      KelpRun run = worker.run({"-x", "-u"}, in);
      // A copy, because the check may call worker.run(), which replaces the tree that tree()
      // refers to.
      const FileTree after = worker.tree();
      std::vector<std::string> wrong = check(in, run, after, worker);
      if (wrong.empty()) continue;
      std::string what = in.function + " call " + std::to_string(in.call) +
                         (in.error ? " failing with errno " + std::to_string(in.error) : " killed") +
                         ", exit code " + std::to_string(run.exit_code) + ":";
      for (const std::string& line : wrong) what += "\n  " + line;
      std::lock_guard<std::mutex> guard(lock);
      faults.push_back(what + "\n\n" + run.output);
    }
  };
  std::vector<std::thread> workers;
  // hardware_concurrency() may return 0; the floor of 2 still gets the work done.
  unsigned cores = std::max(2u, std::thread::hardware_concurrency());
  for (unsigned w = 0; w < cores; ++w) workers.emplace_back(work, w);
  for (std::thread& t : workers) t.join();
  return faults;
}

void report_faults(const std::vector<std::string>& faults, size_t runs) {
  std::string others;
  for (size_t i = 0; i < faults.size(); ++i) {
    if (i < 5) {
      ADD_FAILURE() << faults[i];
    } else {
      // Cuts at the first blank line, so the run's output, which sweep() adds after one, is
      // dropped.
      others += faults[i].substr(0, faults[i].find("\n\n")) + "\n";
    }
  }
  EXPECT_EQ(faults.size(), 0u) << "of " << runs << " runs\n" << others;
}

}  // namespace kelp_test
