// What a --check run tells at its end: each output as new, changed or unchanged (with --diff,
// its changed fields), what it would create, and the exit code a run would end with.
#include "run/check_report.h"

#include <algorithm>

#include "core/run_state.h"
#include "readers/dump_diff.h"

namespace {

const char* change_word(OutputChange change) {
  switch (change) {
    case OutputChange::created:
      return "new";
    case OutputChange::changed:
      return "changed";
    case OutputChange::unchanged:
      return "unchanged";
  }
  return "";
}

std::string diff_lines(const OutputPlan& plan) {
  const HeldOutput& h = *plan.output;
  // Without the bytes now on disk there is nothing to compare, so this must come before
  // `*plan.present` is read.
  if (!plan.present) return "      (the file on disk cannot be read)\n";
  FileDiff diff = diff_contents(h.shown_name, *plan.present, h.file.bytes());
  if (!diff.error.empty()) return "      " + h.shown_name + ": " + diff.error + "\n";
  std::string out;
  for (const std::string& change : diff.changes)
    out += "      " + h.shown_name + ": " + change + "\n";
  return out;
}

}  // namespace

int run_exit_code(const RunState& state) {
  const bool warned = state.warning_count > 0;
  return state.outputs.skipped || (state.long_options.strict && warned) ? 1 : 0;
}

int check_exit_code(const RunState& state) {
  return state.warning_count > 0 || state.outputs.skipped ? 1 : 0;
}

std::string check_report(const RunState& state, const std::vector<OutputPlan>& plans) {
  std::string out = "\n--check: nothing was changed on disk. A run would write:\n";
  if (plans.empty()) out += "  no file\n";
  for (const OutputPlan& p : plans) {
    out += cformat("  %-10s %s\n", change_word(p.change), p.output->shown_name.c_str());
    if (state.long_options.diff && p.change == OutputChange::changed) out += diff_lines(p);
  }
  const std::vector<std::string>& bases = state.outputs.planned_bases;
  for (const std::string& dir : state.outputs.planned_dirs)  // a *.MSG base is a directory
    if (std::find(bases.begin(), bases.end(), dir) == bases.end())
      out += cformat("  %-10s %s\n", "new dir", dir.c_str());
  for (const std::string& base : state.outputs.planned_bases)
    out += cformat("  %-10s %s\n", "new base", base.c_str());
  // The bases that are there and whose limits a run would change, by the fields it sets.
  for (const HeldBaseHeader& h : state.outputs.base_headers) {
    if (h.found == h.wanted) continue;
    out += cformat("  %-10s %s\n", "limits", h.shown_name.c_str());
    if (!state.long_options.diff) continue;
    for (const std::string& change : diff_contents(h.shown_name + ".pxd", h.found, h.wanted).changes)
      out += "      " + h.shown_name + ": " + change + "\n";
  }
  const int run_code = run_exit_code(state);
  const int check_code = check_exit_code(state);
  std::string why;
  if (state.warning_count > 0)
    why = cformat("%d warning%s", state.warning_count, state.warning_count == 1 ? "" : "s");
  if (state.outputs.skipped) why += std::string(why.empty() ? "" : ", ") + "an output not written";
  out += cformat("A run would end with exit code %d%s%s%s", run_code, why.empty() ? "" : " (",
                 why.c_str(), why.empty() ? "" : ")");
  // Only warnings part the two: they fail a --check run, and a run only with --strict.
  if (check_code != run_code)
    out += cformat("; --check ends with %d because of the warning%s", check_code,
                   state.warning_count == 1 ? "" : "s");
  out += ".\n";
  return out;
}
