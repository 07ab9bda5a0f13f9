#include "run/compiler.h"

#include <cstdlib>
#include <cstring>

#include "areas/area_index.h"
#include "backups/backup_commands.h"
#include "run/commit_record.h"
#include "run/control_file_dispatch.h"
#include "core/dos_name_notes.h"
#include "run/command_line.h"
#include "run/ctl_argument.h"
#include "core/diagnostics.h"
#include "run/long_option_table.h"
#include "core/notes.h"
#include "run/prm_writer.h"
#include "run/run_commit.h"
#include "run/run_lock.h"
#include "core/run_state.h"
#include "host/dir_cache.h"
#include "host/files.h"
#include "core/verb_table.h"
#include "msgbase/msgbase.h"
#include "opus/opus_prm_files.h"
#include "sections/colour_file.h"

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

// `kelp -h` compiles -h.Ctl when there is one, as it always did; otherwise it asks for help.
bool asks_for_help(const SplitArguments& split) {
  if (split.options.help) return true;
  return split.system_args.size() == 1 && split.system_args[0] == "-h" &&
         !host::is_regular_file(host::resolve_host_path("-h.Ctl"));
}

int compile(RunState& state, const std::vector<std::string>& args) {
  SplitArguments split = split_long_options(args);
  if (split.options.version && !split.bad_option) {
    state.console.print(cformat("kelp %s\n", KELP_VERSION));
    return 0;
  }
  // An option that only shows what a run would do is refused without --check, and one that
  // changes the board with it, before anything is read: the sysop meant to change nothing.
  if (!split.bad_option && split.option_needing_check) {
    state.console.print(cformat("kelp: %s only works with --check; nothing was read or changed.\n",
                                split.option_needing_check->c_str()));
    return 1;
  }
  if (!split.bad_option && split.option_refusing_check) {
    state.console.print(cformat("kelp: %s changes the board and does not go with --check; "
                                "nothing was read or changed.\n",
                                split.option_refusing_check->c_str()));
    return 1;
  }
  // The backup sets are listed or put back in place of a compile.
  if (!split.bad_option && !split.system_args.empty() &&
      (split.options.backups || split.options.restore)) {
    const std::string& ctl = split.system_args[0];
    if (split.options.backups) return list_backups(state.console, ctl);
    // A restore replaces files of the board too: it holds the board's lock, and finishes what
    // a stopped run left first. Unattended, it waits for another run no longer than a
    // compile would.
    state.options.unattended = unattended_requested(split.system_args);
    take_run_lock(state, control_file_stem(ctl) + ".Ctl");
    finish_stopped_commit(state, control_file_stem(ctl));
    return restore_backup(state.console, ctl, split.options.restore_set, split.options);
  }
  state.console.print(
      cformat("\nKELP  The Orvane-CBCS Control File Compiler, Version %s.\n\n", KELP_VERSION));
  msgbase_start(state);
  if (split.bad_option) {
    print_invalid_parameter(*split.bad_option, state.console);
    throw FatalError{};
  }
  if (asks_for_help(split)) {
    print_usage(state.console);
    state.console.print(long_options_help());
    return 0;
  }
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
  read_main_control_file(state, ctl_argument + ".Ctl");
  print_waiting_notes(state);

  const RunOptions& o = state.options;
  if (o.make_areas) write_area_index(state);
  if (o.make_prm || !state.opus14_prm_name.empty() || !state.opus17_prm_name.empty())
    state.console.print("\n");
  if (o.make_prm) {
    write_prm_file(state, ctl_argument);
    write_colour_file(state);
    if (!state.opus14_prm_name.empty()) write_opus14_prm_file(state);
    if (!state.opus17_prm_name.empty()) write_opus17_prm_file(state);
    if (state.heap.heap_saved != 0)
      state.console.print(cformat("\n(Optimized %d bytes.)", state.heap.heap_saved));
  }
  RunEnd end = commit_run(state, ctl_argument);
  msgbase_end(state);
  print_waiting_notes(state);
  state.console.print("\n\nDone!\n");
  state.console.print(end.report);
  return end.exit_code;
}

}  // namespace

int run_kelp(RunState& state, const std::vector<std::string>& args) {
  // Each directory is read once a run; the run's own changes keep the listings true.
  host::DirCacheScope dir_cache;
  DosNameNotes notes(state);
  // The board's lock is the run's: it goes when the run ends, however it ends.
  struct LockRelease {
    RunState& state;
    ~LockRelease() { state.run_lock.reset(); }
  } lock_release{state};
  try {
    try {
      return compile(state, args);
    } catch (const host::FileError& e) {
      // A fault of the disk or the host where the system has no message of its own: the file
      // as the control file names it, and the host's words for what went wrong.
      const std::string& name = e.path.shown.empty() ? e.path.path : e.path.shown;
      fatal(state, cformat("\n\aError!  Can't access `%s': %s.\n", name.c_str(),
                           std::strerror(e.error)));
    }
  } catch (const FatalError&) {
    // A fatal error ends its line too: what kelp noted about that line follows its message, and
    // nothing else does.
    state.progress.ended = true;
    print_waiting_notes(state);
    throw;
  }
}
