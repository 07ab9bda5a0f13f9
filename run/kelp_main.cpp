// kelp's main: the real console, and the one place a fatal error becomes exit code 1.
#include <string>
#include <vector>

#include "run/compiler.h"
#include "core/run_state.h"

int main(int argc, char** argv) {
  RunState state;
  state.console = standard_console();
  std::vector<std::string> args(argv + 1, argv + argc);
  int code = 1;
  try {
    code = run_kelp(state, args);
  } catch (const FatalError&) {
  }
  flush_standard_output();
  return code;
}
