// Compile speed of a large board, as a ratio against a baseline measured in the same run.
//
// The board has N message areas. The baseline reads the very same control file with every
// Area definition inside a skip block, so it costs the reading of each line but no area work;
// the ratio says what compiling, storing and creating N areas costs on top of reading them.
// A second ratio compares a second compile, where every message area exists already, with
// the first.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "driver/compiler.h"
#include "driver/run_state.h"

namespace fs = std::filesystem;

namespace {

std::string board(int areas, bool skip_areas) {
  std::string ctl =
      "System\n  Path System C:\\Bbs\\\n  Name Bench\nend\nEquipment\nend\nMatrix\nend\n"
      "Session\n  Area Data Area.Dat\n  Area Index Area.Idx\n  Menu Path Menu\nend\n";
  for (int i = 1; i <= areas; ++i) {
    std::string n = std::to_string(i);
    ctl += skip_areas ? "section\n" : "";
    ctl += "Area " + n + "\n  MsgName AREA" + n + "\n  MsgInfo Area number " + n +
           "\n  Local Msg\\Area" + n + "\n  Access Normal\n  Download Files\\Area" + n +
           "\nend\n";
  }
  return ctl;
}

double compile_seconds(const fs::path& dir, const std::string& ctl, bool fresh) {
  if (fresh) {
    fs::remove_all(dir);
    fs::create_directories(dir / "Bbs/Files");
    fs::create_directories(dir / "Bbs/Menu");
  }
  {
    std::ofstream out(dir / "board.Ctl", std::ios::binary);
    out << ctl;
  }
  RunState state;
  state.console.write = [](std::string_view) {};
  state.console.read_line = []() -> std::optional<std::string> { return std::nullopt; };
  auto start = std::chrono::steady_clock::now();
  try {
    run_kelp(state, {(dir / "board").string(), "-a", "-u"});
  } catch (const FatalError&) {
    std::fprintf(stderr, "the benchmark board failed to compile\n");
    std::exit(1);
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double best_of(int runs, const fs::path& dir, const std::string& ctl, bool fresh) {
  double best = 1e9;
  for (int i = 0; i < runs; ++i) best = std::min(best, compile_seconds(dir, ctl, fresh));
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  int areas = argc > 1 ? std::atoi(argv[1]) : 1000;
  fs::path dir = fs::temp_directory_path() / ("kelp-bench-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  ::setenv("KELP_DRIVE_C", dir.c_str(), 1);
  fs::current_path(dir);

  double baseline = best_of(5, dir, board(areas, true), true);
  double first = best_of(5, dir, board(areas, false), true);
  double again = best_of(5, dir, board(areas, false), false);
  std::printf("%d areas\n", areas);
  std::printf("first compile (creating every area) / reading only: %.1fx\n", first / baseline);
  std::printf("second compile (areas exist) / first compile:       %.2fx\n", again / first);
  fs::current_path("/");
  fs::remove_all(dir);
  return 0;
}
