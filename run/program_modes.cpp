// The program's modes, chosen from the command line before anything is read; every mode but
// a compile is done here.
#include "run/program_modes.h"

#include "backups/backup_commands.h"
#include "core/kelp_version.h"
#include "core/run_state.h"
#include "host/files.h"
#include "run/command_line.h"
#include "run/commit_record.h"
#include "run/compile_pipeline.h"
#include "run/ctl_argument.h"
#include "run/help_text.h"
#include "run/run_lock.h"

namespace {

// `kelp -h` compiles -h.Ctl when there is one, as it always did; otherwise it asks for help.
bool asks_for_help(const SplitArguments& split) {
  if (split.options.help) return true;
  return split.system_args.size() == 1 && split.system_args[0] == "-h" &&
         !host::is_regular_file(host::resolve_host_path("-h.Ctl"));
}

// A restore replaces files of the board too: it holds the board's lock, and finishes what a
// stopped run left first. Unattended, it waits for another run no longer than a compile would.
// The board is named as a compile names it: `kelp board.ctl --restore' puts back what
// `kelp board.ctl' kept.
int restore(RunState& state, const SplitArguments& split) {
  const std::string ctl = control_file_stem(split.system_args[0]);
  state.options.unattended = unattended_requested(split.system_args);
  take_run_lock(state, ctl + ".Ctl");
  finish_stopped_commit(state, ctl);
  return restore_backup(state.console, ctl, split.options.restore_set, split.options);
}

void print_banner(RunState& state) {
  state.console.print(
      cformat("\nKELP  The Orvane-CBCS Control File Compiler, Version %s.\n\n", KELP_VERSION));
}

}  // namespace

ProgramMode program_mode(const SplitArguments& split) {
  if (split.bad_option) return ProgramMode::bad_option;
  if (split.options.version) return ProgramMode::version;
  // An option that only shows what a run would do is refused without --check, and one that
  // changes the board with it, before anything is read: the sysop meant to change nothing.
  if (split.option_needing_check) return ProgramMode::needs_check;
  if (split.option_refusing_check) return ProgramMode::refuses_check;
  // The backup sets are listed or put back in place of a compile.
  if (!split.system_args.empty() && split.options.backups) return ProgramMode::backups;
  if (!split.system_args.empty() && split.options.restore) return ProgramMode::restore;
  if (asks_for_help(split)) return ProgramMode::help;
  return ProgramMode::compile;
}

int run_program(RunState& state, const std::vector<std::string>& args) {
  SplitArguments split = split_long_options(args);
  switch (program_mode(split)) {
    case ProgramMode::version:
      state.console.print(cformat("kelp %s\n", KELP_VERSION));
      return 0;
    case ProgramMode::needs_check:
      state.console.print(cformat("kelp: %s only works with --check; nothing was read or changed.\n",
                                  split.option_needing_check->c_str()));
      return 1;
    case ProgramMode::refuses_check:
      state.console.print(cformat("kelp: %s changes the board and does not go with --check; "
                                  "nothing was read or changed.\n",
                                  split.option_refusing_check->c_str()));
      return 1;
    case ProgramMode::backups:
      return list_backups(state.console, control_file_stem(split.system_args[0]));
    case ProgramMode::restore:
      return restore(state, split);
    case ProgramMode::bad_option:
      print_banner(state);
      print_invalid_parameter(*split.bad_option, state.console);
      throw FatalError{};
    case ProgramMode::help:
      print_banner(state);
      print_usage(state.console);
      state.console.print(other_switches_help());
      state.console.print(long_options_help());
      state.console.print(environment_help());
      return 0;
    case ProgramMode::compile:
      print_banner(state);
      return compile_board(state, split);
  }
  return 1;
}
