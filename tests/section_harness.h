#pragma once
// Runs one section parser on a piece of control file, in a scratch folder whose drive C holds
// the system directory C:\Bbs\, with the sections that must come first marked as read.
#include <string>
#include <string_view>

#include "core/control_file_reader.h"
#include "core/prm_heap.h"
#include "run/run_commit.h"
#include "core/section_parsers.h"
#include "core/verb_table.h"
#include "test_support.h"

namespace kelp_test {

struct SectionHarness {
  ScratchDir dir;
  CapturedRun run;
  RunState& state = run.state;

  SectionHarness() {
    dir.write("Bbs/.keep", "");
    state.options.make_prm = state.options.make_menus = state.options.make_areas = true;
    state.options.unattended = true;
    state.seen.seen_system = state.seen.seen_equipment = true;
    state.seen.seen_matrix = state.seen.seen_session = true;
    state.ctl_file_name = "Test.Ctl";
    state.ctl_line_number = 1;
    state.prm.sys_path = heap_add_dir(state, "C:\\Bbs");
    sort_verb_table(state);
  }

  // Calls the parser on `text` as if the section line (line 1) had just been read, then
  // commits what it wrote as the end of a run does (without backups); returns the exit code a
  // fatal error would give, 0 otherwise.
  using Parser = void (*)(RunState&, ControlFile&, std::string_view);
  int parse(Parser parser, const std::string& text, std::string_view name = {}) {
    ControlFile file{text, 0};
    state.long_options.keep_backups = 0;
    try {
      parser(state, file, name);
      commit_run(state, "board");
    } catch (const FatalError&) {
      return 1;
    }
    return 0;
  }

  std::string heap(uint16_t offset) const { return heap_string(state.heap, offset); }
};

}  // namespace kelp_test
