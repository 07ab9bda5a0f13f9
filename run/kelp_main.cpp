/*
 * Hands the arguments after the program name to the run and turns a FatalError into exit status 1.
 */
#include <string>
#include <vector>

#include "run/compiler.h"
#include "core/run_state.h"

int main(int argc, char** argv) {
  RunState state;
  state.console = standard_console();
  std::vector<std::string> args(argv + 1, argv + argc);
  try {
    return run_kelp(state, args);
  } catch (const FatalError&) {
    return 1;
  }
}
