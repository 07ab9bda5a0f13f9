// kelp's main: the language server, or a run with the real console, and the one place a
// fatal error becomes exit code 1.
#include <csignal>
#include <string>
#include <vector>

#include "core/run_state.h"
#include "lsp/language_server.h"
#include "run/compiler.h"
#include "run/editor_check.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && args[0] == "--lsp") {
    // An editor that goes away is the end of the input, not a signal.
    std::signal(SIGPIPE, SIG_IGN);
    return serve_language_server(standard_channel(), check_for_editor);
  }
  RunState state;
  state.console = standard_console();
  int code = 1;
  try {
    code = run_kelp(state, args);
  } catch (const FatalError&) {
  }
  flush_standard_output();
  return code;
}
