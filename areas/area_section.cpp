// The Area section: one definition from "Area" to "End", its record stored, its message base
// made ready and its Opus files written when it ends.
#include "areas/area_definition.h"
#include "areas/area_files.h"
#include "core/control_file_reader.h"
#include "core/run_state.h"
#include "core/section_parsers.h"

namespace {

bool main_sections_seen(const RunState& state) {
  const SectionsSeen& s = state.seen;
  // A zero area_data_file means that no area data name has been given yet.
  return state.prm.area_data_file != 0 && s.seen_system && s.seen_equipment && s.seen_matrix &&
         s.seen_session;
}

void check_section_order(RunState& state) {
  if (main_sections_seen(state)) return;
  fatal(state,
        "Error!  All area statements must come AFTER all main portions\n"
        "of the control file (including the system, equipment, matrix\n"
        "and session sections), and in addition, they must come after\n"
        "the 'Area Data/Index' keywords have been specified.\n");
}

void begin_definition(AreaDefinition& def) {
  RunState& state = def.state;
  def.table_entry = find_area(state.areas->table, def.name);
  if (def.table_entry) {
    def.record = load_area(state, *def.table_entry);
  } else if (state.areas->table.entries.size() >= AREA_TABLE_CAPACITY) {
    fatal(state, cformat("\n\aError on line %d of control file!  Too many areas: at most %d "
                         "distinct areas can be defined.\n",
                         line_number(state), static_cast<int>(AREA_TABLE_CAPACITY)));
  }
  add_msg_alias(state, def.name);
}

}  // namespace

std::string normalise_area_name(std::string_view name) {
  // "007" becomes "7", "0ABC" becomes "ABC", and both "000" and an empty name become "0".
  size_t zeros = name.find_first_not_of('0');
  std::string_view rest = zeros == std::string_view::npos ? std::string_view() : name.substr(zeros);
  if (rest.empty()) return "0";
  return std::string(rest.substr(0, AREA_NAME_MAX));
}

void parse_area_section(RunState& state, ControlFile& file, std::string_view name) {
  if (!state.options.make_areas) {
    statement_loop(state, file, [](std::string&, std::string_view) { return true; });
    return;
  }
  check_section_order(state);
  open_area_data(state);
  AreaDefinition def{state};
  def.name = normalise_area_name(name);
  if (size_t zeros = name.find_first_not_of('0'); zeros != std::string_view::npos)
    note_cut_text(state, "the area name", name.substr(zeros), AREA_NAME_MAX);
  def.opened_at = opening_place(state, name);
  begin_definition(def);
  statement_loop(state, file, [&def](std::string& line, std::string_view) {
    def.selected_class.reset();
    handle_area_statement(def, line);
    return true;
  });
  finish_area_definition(def);
}
