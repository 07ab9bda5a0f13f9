// The compile pipeline: settings and command line, the lock and a stopped run finished, the
// control file read, the end-of-run writers, the one commit.
#include "run/compile_pipeline.h"

#include <cstdlib>

#include "areas/area_index.h"
#include "core/diagnostics.h"
#include "core/notes.h"
#include "core/run_state.h"
#include "core/verb_table.h"
#include "crossref/cross_references.h"
#include "msgbase/msgbase.h"
#include "opus/opus_prm_files.h"
#include "run/command_line.h"
#include "run/commit_record.h"
#include "run/control_file_dispatch.h"
#include "run/ctl_argument.h"
#include "run/prm_writer.h"
#include "run/run_commit.h"
#include "run/run_lock.h"
#include "sections/colour_file.h"
#include "opus/opus_state.h"

namespace {

// KELP_CHARSET from the environment; a value that names no choice ends the run before any
// file is read, so a misspelt setting never compiles a board in the wrong character set.
CtlCharset ctl_charset_setting(const Console& console) {
  const char* value = std::getenv("KELP_CHARSET");
  std::optional<CtlCharset> charset = parse_ctl_charset(value == nullptr ? "" : value);
  if (!charset) {
    fatal(console, cformat("\aInvalid KELP_CHARSET:  `%s'!  (utf-8, cp437 or auto)\n", value));
  }
  return *charset;
}

}  // namespace

void read_board(RunState& state, const std::string& main_file) {
  read_main_control_file(state, main_file);
  print_waiting_notes(state);
}

void hold_outputs(RunState& state, const std::string& ctl_argument) {
  const RunOptions& o = state.options;
  if (o.make_areas) write_area_index(state);
  if (o.make_prm || !state.opus->opus14_prm_name.empty() || !state.opus->opus17_prm_name.empty())
    state.console.print("\n");
  if (o.make_prm) {
    write_prm_file(state, ctl_argument);
    write_colour_file(state);
    if (!state.opus->opus14_prm_name.empty()) write_opus14_prm_file(state);
    if (!state.opus->opus17_prm_name.empty()) write_opus17_prm_file(state);
    if (state.heap.heap_saved != 0)
      state.console.print(cformat("\n(Optimized %d bytes.)", state.heap.heap_saved));
  }
}

int compile_board(RunState& state, const SplitArguments& split) {
  msgbase_start(state);
  state.long_options = split.options;
  state.ctl_charset = ctl_charset_setting(state.console);
  if (diagnostics_requested_by_environment()) state.long_options.diagnostics = true;
  std::optional<CommandLine> command_line = parse_command_line(split.system_args, state.console);
  if (!command_line) throw FatalError{};
  state.options = command_line->options;
  state.console.print(processing_line(state.options));

  const std::string ctl_argument = control_file_stem(command_line->ctl_name);
  state.prm = init_prm_record();
  state.heap = PrmHeap{};
  sort_verb_table(state);

  take_run_lock(state, ctl_argument + ".Ctl");
  finish_stopped_commit(state, ctl_argument);
  read_board(state, ctl_argument + ".Ctl");
  report_cross_references(state);
  hold_outputs(state, ctl_argument);
  state.outputs.last_commit = true;
  RunEnd end = commit_run(state, ctl_argument);
  msgbase_end(state);
  print_waiting_notes(state);
  state.console.print("\n\nDone!\n");
  state.console.print(end.report);
  return end.exit_code;
}
