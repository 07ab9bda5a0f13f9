// The check a "uses" statement makes of its display file while the parameter file is made.
#include "params/uses_file_check.h"

#include "core/control_file_reader.h"
#include "core/path_ops.h"
#include "core/run_state.h"
#include "core/statement_tables.h"

void check_uses_file(RunState& state, const std::string& qualified_name) {
  if (!state.options.make_prm) return;
  // The suffix goes after any extension, so `LOGO.TXT` is also tried as `LOGO.TXT.BBS`.
  if (file_exists(qualified_name) || file_exists(qualified_name + ".BBS")) return;
  warn(state, cformat("\n\aError!  Can't find file `%s', line %d of CTL file!\n",
                      qualified_name.c_str(), line_number(state)));
}

void uses_other_kind(RunState& state, std::string& line) {
  std::string name(rest_from_word(line, 3));
  qualify_path(state, name);
  report_unknown_word(state, line, 2);
  check_uses_file(state, name);
}

void file_other_kind(RunState& state, std::string& line) {
  std::string name(rest_from_word(line, 3));
  qualify_path(state, name);
  report_unknown_word(state, line, 2);
}
