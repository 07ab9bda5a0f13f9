#pragma once
// The language server's latency on a large board, measured in-process.
#include <filesystem>
#include <vector>

namespace bench {

struct LspLatency {
  std::vector<double> completion_ms;
  std::vector<double> diagnostics_ms;  // a change until every file's diagnostics are out
  size_t publishes_per_change = 0;
  size_t completions_with_menus = 0;
  double check_run_ms = 0;  // the baseline: `kelp board -u --check` as a process
};

// `runs` changes of the board laid in `board`, each followed by a completion.
LspLatency measure_lsp_latency(const std::filesystem::path& board, int runs);
void print_lsp_latency(const LspLatency& latency);

}  // namespace bench
