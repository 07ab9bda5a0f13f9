// The one commit of a run's outputs (or none, with --check or a failed --strict run), after
// a backup set of what they replace.
#include "run/run_commit.h"

#include <csignal>
#include <cstdlib>

#include "backups/backup_sets.h"
#include "run/check_report.h"
#include "run/commit_record.h"
#include "run/made_this_run.h"
#include "core/notes.h"
#include "core/run_state.h"
#include "host/durability.h"
#include "host/failures.h"
#include "host/files.h"
#include "host/folders.h"
#include "msgbase/plexa_area.h"

namespace {

std::vector<OutputPlan> plan_outputs(RunState& state) {
  std::vector<OutputPlan> plans;
  for (HeldOutput& h : state.outputs.held) {
    host::HostPath target{h.file.target()};
    OutputPlan plan{&h, OutputChange::created, std::nullopt};
    if (h.file.replaces_link()) {
      // Whatever the link points to may lie outside the board: it is neither read nor kept,
      // and the output replaces the link itself.
      note_once(state, "output link " + h.file.target(),
                cformat("`%s' is a symbolic link; kelp puts a file of its own in its place, "
                        "not through it, and leaves what it points to as it was.",
                        h.shown_name.c_str()));
    } else if (host::is_regular_file(target)) {
      plan.present = host::read_file(target);
      // A file that is there but cannot be read counts as changed; keeping it fails later.
      plan.change = plan.present && *plan.present == h.file.bytes() ? OutputChange::unchanged
                                                                    : OutputChange::changed;
      // An unchanged file is neither written, kept nor shown by its fields: neither its bytes
      // on disk nor, when the commit ends the run, the held ones are needed any more.
      if (plan.change == OutputChange::unchanged) {
        plan.present.reset();
        if (state.outputs.last_commit) h.file.release_bytes();
      }
    }
    plans.push_back(std::move(plan));
  }
  return plans;
}

std::vector<const HeldBaseHeader*> changed_base_headers(const RunState& state) {
  std::vector<const HeldBaseHeader*> changed;
  for (const HeldBaseHeader& h : state.outputs.base_headers)
    if (h.found != h.wanted) changed.push_back(&h);
  return changed;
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
      if (state.outputs.last_commit) p->output->file.release_bytes();
      written.push_back(p);
      continue;
    }
    if (p->output->fatal) {
      discard_all(written);
      fatal(state, p->output->failure_message);
    }
    warn_skipped_output(state, p->output->failure_message);
  }
  writes = std::move(written);
}

// What the backup set of a run holds: the files it replaced, and the headers of the message
// bases whose limits it changed.
std::string kept_note(size_t files, size_t headers, const std::string& set) {
  std::string what;
  if (files > 0) what = files == 1 ? "the file" : cformat("the %zu files", files);
  if (files > 0 && headers > 0) what += " and ";
  if (headers > 0)
    what += headers == 1 ? "the limits of the message base"
                         : cformat("the limits of the %zu message bases", headers);
  bool one = files + headers == 1;
  return cformat("\nNote: %s this run replaced %s kept as backup set %s; --restore puts %s "
                 "back.\n",
                 what.c_str(), one ? "is" : "are", set.c_str(), one ? "it" : "them");
}

// The older versions of the files about to be replaced, as one set; a run that only makes new
// files replaces nothing and keeps none. True when the run may go on.
bool keep_older_files(RunState& state, const std::string& ctl_argument,
                      const std::vector<OutputPlan*>& writes,
                      const std::vector<const HeldBaseHeader*>& headers, std::string& report) {
  std::string note;
  int keep = backup_sets_to_keep(state.long_options, note);
  if (!note.empty()) report += "\nNote: " + note + "\n";
  if (keep == 0) return true;
  std::vector<FileToKeep> files;
  size_t replaced = 0;
  for (const OutputPlan* p : writes) {
    bool there = p->change == OutputChange::changed;
    if (there && !p->present) {
      state.console.print(cformat("\nNote: no backup set could be kept: `%s' cannot be read.\n",
                                  p->output->shown_name.c_str()));
      return false;
    }
    replaced += there ? 1 : 0;
    files.push_back(
        {p->output->shown_name, host::absolute_path({p->output->file.target()}).path, p->present});
  }
  for (const HeldBaseHeader* h : headers)
    files.push_back({h->shown_name, host::absolute_path({h->data_path}).path, h->found, true});
  if (replaced == 0 && headers.empty()) return true;
  KeptSet set = keep_backup_set(ctl_argument, "compile", files);
  if (!set.name) {
    // Backups were asked for: without the set, no older file may go.
    state.console.print(
        cformat("\nNote: no backup set could be kept: %s.\n", set.error.c_str()));
    return false;
  }
  std::vector<std::string> notes = rotate_backup_sets(ctl_argument, keep, *set.name);
  report += kept_note(replaced, headers.size(), *set.name);
  for (const std::string& n : notes) report += "\nNote: " + n + "\n";
  return true;
}

// A copy of a menu file takes the modification time of its original; set on the temporary, so
// that nothing but renames happens once the temporaries are flushed.
void copy_times(const std::vector<OutputPlan*>& writes) {
  for (OutputPlan* p : writes) {
    if (!p->output->time_from) continue;
    std::string from = *p->output->time_from;
    for (const OutputPlan* q : writes)
      if (q->output->file.target() == from) from = q->output->file.temporary();
    host::copy_modification_time({from}, {p->output->file.temporary()});
  }
}

// The folders whose file systems hold what this run wrote: the outputs, the backup set and the
// commit record beside the control file, and the message bases it made.
std::vector<std::string> written_folders(const RunState& state, const std::string& ctl_argument,
                                         const std::vector<OutputPlan*>& writes) {
  std::vector<std::string> folders{host::folder_of(host::absolute_path({ctl_argument}).path)};
  for (const OutputPlan* p : writes) folders.push_back(host::folder_of(p->output->file.target()));
  for (const std::string& base : state.outputs.made_bases)
    folders.push_back(host::folder_of(host::resolve_dos_path(base).path));
  return folders;
}

// The limits a run sets in the bases that are there, once its files are in place (the commit
// record names them, so a run stopped before they are set has them set by the next): each
// header merged with the one on disk, written and committed. One that cannot be set is warned of, and
// the run ends with exit code 1.
void set_base_headers(RunState& state, const std::vector<const HeldBaseHeader*>& headers) {
  if (!headers.empty()) state.outputs.replacing = true;
  for (const HeldBaseHeader* h : headers) {
    if (update_plexa_header({h->data_path, h->shown_name + ".pxd"},
                            decode_record<PlexaBaseHeader>(h->found),
                            decode_record<PlexaBaseHeader>(h->wanted)))
      continue;
    warn_skipped_output(state, cformat("\n\aCan't create area `%s'!\n", h->shown_name.c_str()));
  }
}

// For the kill test: KELP_TEST_KILL_AFTER_RENAMES=N ends the process with SIGKILL once N
// renames are done (0: right after the commit record is written).
long kill_after_renames() {
  const char* value = std::getenv("KELP_TEST_KILL_AFTER_RENAMES");
  return value == nullptr ? -1 : std::strtol(value, nullptr, 10);
}

void kill_here_for_test(long renames_done, long kill_after) {
  if (renames_done != kill_after) return;
  flush_standard_output();  // what a killed run had printed is on the console
  std::raise(SIGKILL);
}

// The temporaries, complete, flushed with everything else the run wrote, then listed in the
// commit record, which is flushed too; then only renames, the header writes, the flush of the
// folders, and the record's removal. A rename that fails after others were done leaves the record for the next
// run to finish, and ends this one.
void put_in_place(RunState& state, const std::string& ctl_argument,
                  std::vector<OutputPlan*>& writes,
                  const std::vector<const HeldBaseHeader*>& headers) {
  const std::string record = commit_record_name(ctl_argument);
  std::vector<PendingRename> renames;
  std::string error;
  try {
    copy_times(writes);
    if (writes.empty() && headers.empty() && state.outputs.made_bases.empty()) return;
    if (!host::flush_file_systems(written_folders(state, ctl_argument, writes), error))
      fatal(state, cformat("\nkelp: can't flush the new files to the disk (%s); no file was "
                           "replaced.\n",
                           error.c_str()));
    if (writes.empty() && headers.empty()) return;
    for (const OutputPlan* p : writes)
      renames.push_back({host::absolute_path({p->output->file.temporary()}).path,
                         host::absolute_path({p->output->file.target()}).path});
    std::vector<PendingLimits> limits;
    for (const HeldBaseHeader* h : headers)
      limits.push_back({host::absolute_path({h->data_path}).path, h->found, h->wanted});
    if (!write_commit_record(record, renames, limits, error))
      fatal(state, cformat("\nkelp: can't write `%s' (%s); no file was replaced.\n",
                           record.c_str(), error.c_str()));
    state.outputs.replacing = true;
  } catch (...) {
    // Until the record is whole, nothing is replaced: a fault of the disk removes every
    // temporary.
    discard_all(writes);
    throw;
  }
  const long kill_after = kill_after_renames();
  kill_here_for_test(0, kill_after);
  for (size_t i = 0; i < writes.size(); ++i) {
    HeldOutput& output = *writes[i]->output;
    if (!output.file.rename_temporary()) {
      if (i == 0) {
        discard_all(writes);
        host::remove_file({record});
        fatal(state, output.failure_message);
      }
      state.console.print(output.failure_message);
      fatal(state, cformat("\nNote: %zu of the %zu files of this run are in place; the next run "
                           "puts the other %zu in place before anything else (%s).\n",
                           i, writes.size(), writes.size() - i, record.c_str()));
    }
    kill_here_for_test(static_cast<long>(i) + 1, kill_after);
  }
  set_base_headers(state, headers);
  std::vector<std::string> folders;
  for (const PendingRename& r : renames) folders.push_back(host::folder_of(r.target));
  if (!close_commit_record(record, folders, error))
    fatal(state, cformat("\nkelp: can't finish putting the files in place (%s); the next run "
                         "finishes it (%s).\n",
                         error.c_str(), record.c_str()));
}

}  // namespace

RunEnd commit_run(RunState& state, const std::string& ctl_argument) {
  RunEnd end;
  host::forget_failure();
  std::vector<OutputPlan> plans = plan_outputs(state);
  if (state.long_options.check) {
    end.report = check_report(state, plans);
    end.exit_code = check_exit_code(state);
    return end;
  }
  if (state.long_options.strict && (state.warning_count > 0 || state.outputs.skipped)) {
    end.report = cformat("\nNote: --strict: %d warning%s%s, so no file was replaced.\n",
                         state.warning_count, state.warning_count == 1 ? "" : "s",
                         state.outputs.skipped ? " and an output not written" : "");
    end.exit_code = 1;
    // Nor is anything new left: the folders, bases and markers made on the way go again.
    remove_what_the_run_made(state);
    return end;
  }
  std::vector<OutputPlan*> writes;
  for (OutputPlan& p : plans)
    if (p.change != OutputChange::unchanged) writes.push_back(&p);
  std::vector<const HeldBaseHeader*> headers = changed_base_headers(state);
  // What the run made while it read the control file (the folders and bases of a new board)
  // goes to the disk while the temporaries are written; the flush before the commit record
  // then has only those left to wait for.
  std::optional<host::EarlyFlush> early;
  if (!state.outputs.made_folders.empty() || !state.outputs.made_files.empty())
    early.emplace(host::folder_of(host::absolute_path({ctl_argument}).path));
  write_temporaries(state, writes);
  bool kept = false;
  try {
    kept = keep_older_files(state, ctl_argument, writes, headers, end.report);
  } catch (...) {
    // A fault of the disk while the older files are kept: nothing is replaced.
    discard_all(writes);
    throw;
  }
  if (!kept) {
    discard_all(writes);
    throw FatalError{};
  }
  put_in_place(state, ctl_argument, writes, headers);
  end.exit_code = state.outputs.skipped ? 1 : 0;
  return end;
}
