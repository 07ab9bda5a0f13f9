#pragma once
// A compile of Area definitions in a scratch folder, with the main sections' results set up
// directly: system path C:\Bbs\, AREA.DAT and AREA.IDX there, classes normal and sysop.
#include <string>
#include <vector>

#include "areas/area_files.h"
#include "areas/area_index.h"
#include "formats/area_record.h"
#include "run/control_file_dispatch.h"
#include "run/run_commit.h"
#include "core/run_state.h"
#include "formats/prm_record.h"
#include "test_support.h"

namespace kelp_test {

struct AreaRun {
  ScratchDir dir;
  CapturedRun run;
  RunState& state = run.state;

  AreaRun() {
    dir.write("Bbs/.keep", "");
    state.options.make_areas = true;
    state.options.unattended = true;
    state.prm.sys_path = heap_add_text(state, "C:\\Bbs\\");
    state.prm.area_data_file = heap_add_text(state, "C:\\Bbs\\AREA.DAT");
    state.prm.area_index_file = heap_add_text(state, "C:\\Bbs\\AREA.IDX");
    state.seen.seen_system = state.seen.seen_equipment = true;
    state.seen.seen_matrix = state.seen.seen_session = true;
    find_class_entry(state.prm, 2);   // normal: class 0
    find_class_entry(state.prm, 10);  // sysop: class 1
  }

  // Reads the control text and ends the run as the run does (without backups): 0, or 1
  // after a fatal error.
  int compile(const std::string& text) {
    dir.write("t.ctl", text);
    state.long_options.keep_backups = 0;
    try {
      read_main_control_file(state, "t.ctl");
      if (state.options.make_areas) {
        write_area_index(state);
      }
      commit_run(state, "t");
    } catch (const FatalError&) {
      return 1;
    }
    return 0;
  }

  std::vector<AreaRecord> records() const {
    std::vector<uint8_t> bytes = dir.read_bytes("Bbs/AREA.DAT");
    std::vector<AreaRecord> out;
    for (size_t at = 0; at + AreaRecord::SIZE <= bytes.size(); at += AreaRecord::SIZE)
      out.push_back(decode_record<AreaRecord>(std::span(bytes).subspan(at, AreaRecord::SIZE)));
    return out;
  }
  AreaRecord only_record() const {
    std::vector<AreaRecord> all = records();
    return all.size() == 1 ? all[0] : AreaRecord{};
  }
};

}  // namespace kelp_test
