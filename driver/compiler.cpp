/*
 * Carries one run from the argument list to the written files. The arguments are split into long
 * options and the system's own, then the main control file is read into the RunState, and the
 * writers work from that state, so they can only come after the reading. Bad arguments end the run
 * with FatalError, which passes through run_kelp to its caller; a FileError from any step is
 * caught there and reported through fatal.
 */
#include "driver/compiler.h"

#include <cstring>

#include "host/files.h"
#include "areas/area_index.h"
#include "driver/control_file_reader.h"
#include "driver/long_options.h"
#include "driver/prm_writer.h"
#include "driver/run_lock.h"
#include "driver/run_state.h"
#include "host/files.h"
#include "menus/verb_table.h"
#include "msgbase/msgbase.h"
#include "opus/opus_prm_files.h"
#include "sections/colour_file.h"

namespace {

void compile(RunState& state, const std::vector<std::string>& args) {
  state.console.print(
      cformat("\nKELP  The Orvane-CBCS Control File Compiler, Version %s.\n\n", KELP_VERSION));
  msgbase_start(state);
  SplitArguments split = split_long_options(args);
  if (split.bad_option) {
    print_invalid_parameter(*split.bad_option, state.console);
    throw FatalError{};
  }
  state.long_options = split.options;
  std::optional<CommandLine> command_line = parse_command_line(split.system_args, state.console);
  if (!command_line) throw FatalError{};
  state.options = command_line->options;
  state.console.print(processing_line(state.options));

  const std::string& ctl_argument = command_line->ctl_name;
  // Record and heap are reset together before the control file is read, so nothing already in the
  // state gets into this run's PRM file.
  state.prm = init_prm_record();
  state.heap = PrmHeap{};
  sort_verb_table(state);

  // The lock comes before the first read of the control file and before the writers. A name of
  // `board` locks and reads `board.Ctl`.
  take_run_lock(state, ctl_argument + ".Ctl");
  read_main_control_file(state, ctl_argument + ".Ctl");

  const RunOptions& o = state.options;
  if (o.make_areas) write_area_index(state);
  if (o.make_prm || !state.opus14_prm_name.empty() || !state.opus17_prm_name.empty())
    state.console.print("\n");
  if (o.make_prm) {
    write_prm_file(state, ctl_argument);
    write_colour_file(state);
    // Written only along with the PRM file.
    if (!state.opus14_prm_name.empty()) write_opus14_prm_file(state);
    if (!state.opus17_prm_name.empty()) write_opus17_prm_file(state);
    if (state.heap.heap_saved != 0)
      state.console.print(cformat("\n(Optimized %d bytes.)", state.heap.heap_saved));
  }
  msgbase_end(state);
  state.console.print("\n\nDone!\n");
}

}  // namespace

void run_kelp(RunState& state, const std::vector<std::string>& args) {
  try {
    compile(state, args);
  } catch (const host::FileError& e) {
    // A fault of the disk or the host where the system has no message of its own: the file as
    // the control file names it, and the host's words for what went wrong.
    const std::string& name = e.path.shown.empty() ? e.path.path : e.path.shown;
    fatal(state, cformat("\n\aError!  Can't access `%s': %s.\n", name.c_str(),
                         std::strerror(e.error)));
  }
}
