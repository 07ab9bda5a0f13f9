/*
 * Brings the outputs held in the RunState onto the disk. Each is compared with the file at its
 * target; new and changed ones go to temporaries, the files about to be replaced are kept as a
 * backup set, and then the temporaries are renamed into place. A check run stops after the
 * comparison, and a strict run with a warning or a skipped output stops before the first
 * temporary. The plans point into state.outputs.held, so its elements must stay in place until the
 * commit ends.
 */
#include "driver/run_commit.h"

#include "backups/backup_sets.h"
#include "driver/check_report.h"
#include "driver/run_state.h"
#include "host/files.h"
#include "host/folders.h"

namespace {

// A plan starts as created and changes only when a regular file stands at the target. Equal bytes
// make it unchanged, and commit_run then neither rewrites the file nor sets its time.
std::vector<OutputPlan> plan_outputs(RunState& state) {
  std::vector<OutputPlan> plans;
  for (HeldOutput& h : state.outputs.held) {
    host::HostPath target{h.file.target()};
    OutputPlan plan{&h, OutputChange::created, std::nullopt};
    if (host::is_regular_file(target)) {
      plan.present = host::read_file(target);
      // A file that is there but cannot be read counts as changed; keeping it fails later.
      plan.change = plan.present && *plan.present == h.file.bytes() ? OutputChange::unchanged
                                                                    : OutputChange::changed;
    }
    plans.push_back(std::move(plan));
  }
  return plans;
}

void discard_all(std::vector<OutputPlan*>& writes) {
  for (OutputPlan* p : writes) p->output->file.discard_temporary();
}

// Writes every temporary; a fatal failure removes them all and ends the run, any other skips
// its output with its warning.
void write_temporaries(RunState& state, std::vector<OutputPlan*>& writes) {
  std::vector<OutputPlan*> written;
  for (OutputPlan* p : writes) {
    if (p->output->file.write_temporary()) {
      written.push_back(p);
      continue;
    }
    if (p->output->fatal) {
      discard_all(written);
      fatal(state, p->output->failure_message);
    }
    warn(state, p->output->failure_message);
    skip_output(state);
  }
  // Only outputs whose temporary was written go on to the backup and the renames.
  writes = std::move(written);
}

// The older versions of the files about to be replaced, as one set; a run that only makes new
// files replaces nothing and keeps none. True when the run may go on.
bool keep_older_files(RunState& state, const std::string& ctl_argument,
                      const std::vector<OutputPlan*>& writes, std::string& report) {
  std::string note;
  int keep = backup_sets_to_keep(state.long_options, note);
  if (!note.empty()) report += "\nNote: " + note + "\n";
  // With no sets to keep, the older files are replaced without a copy.
  if (keep == 0) return true;
  std::vector<FileToKeep> files;
  size_t replaced = 0;
  for (const OutputPlan* p : writes) {
    // Changed but without present means the file could not be read. No set could hold its
    // contents, so the commit stops before any rename.
    bool there = p->change == OutputChange::changed;
    if (there && !p->present) {
      state.console.print(cformat("\nkelp: can't read `%s' to keep it; no file was replaced.\n",
                                  p->output->shown_name.c_str()));
      return false;
    }
    // New files join the set with present empty but are not counted: two changed and one created
    // give three entries and a count of 2.
    replaced += there ? 1 : 0;
    files.push_back(
        {p->output->shown_name, host::absolute_path({p->output->file.target()}).path, p->present});
  }
  if (replaced == 0) return true;
  std::string folder = backup_folder(ctl_argument);
  std::string error;
  std::optional<std::string> set = keep_backup_set(folder, "compile", files, error);
  if (!set) {
    state.console.print(
        cformat("\nkelp: can't keep the older files (%s); no file was replaced.\n", error.c_str()));
    return false;
  }
  // Reached only when the new set has been stored, so a failed store rotates nothing out.
  rotate_backup_sets(folder, keep);
  report += cformat(
      "\nNote: the %zu files this run replaced are kept as backup set %s; "
      "--restore puts them back.\n",
      replaced, set->c_str());
  return true;
}

}  // namespace

RunEnd commit_run(RunState& state, const std::string& ctl_argument) {
  RunEnd end;
  std::vector<OutputPlan> plans = plan_outputs(state);
  if (state.long_options.check) {
    end.report = check_report(state, plans);
    // Outputs that would change do not raise the exit code by themselves.
    end.exit_code = state.warning_count > 0 || state.outputs.skipped ? 1 : 0;
    return end;
  }
  if (state.long_options.strict && (state.warning_count > 0 || state.outputs.skipped)) {
    end.report = cformat("\nNote: --strict: %d warning%s%s, so no file was replaced.\n",
                         state.warning_count, state.warning_count == 1 ? "" : "s",
                         state.outputs.skipped ? " and an output not written" : "");
    end.exit_code = 1;
    return end;
  }
  std::vector<OutputPlan*> writes;
  for (OutputPlan& p : plans)
    if (p.change != OutputChange::unchanged) writes.push_back(&p);
  write_temporaries(state, writes);
  if (!keep_older_files(state, ctl_argument, writes, end.report)) {
    discard_all(writes);
    throw FatalError{};
  }
  // Only renames from here on.
  for (OutputPlan* p : writes)
    if (!p->output->file.rename_temporary()) {
      discard_all(writes);
      fatal(state, p->output->failure_message);
    }
  // The time is set by target name, so the new file must already stand there.
  for (OutputPlan* p : writes)
    if (p->output->time_from)
      host::copy_modification_time({*p->output->time_from}, {p->output->file.target()});
  // Warnings alone leave this at 0, unlike in a check run.
  end.exit_code = state.outputs.skipped ? 1 : 0;
  return end;
}
