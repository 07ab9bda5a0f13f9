// Recording the names a board's statements give, for the cross-reference checks.
#include "core/cross_reference_facts.h"

#include <algorithm>
#include <utility>

#include "core/control_file_reader.h"
#include "core/run_state.h"

StatementPlace current_place(const RunState& state, std::string_view line,
                             std::string_view word) {
  StatementPlace place;
  place.file_name = state.ctl_file_name;
  place.line = line_number(state);
  if (!state.diagnostics.open_files.empty()) {
    const OpenControlFile& f = state.diagnostics.open_files.back();
    place.host_path = f.host_path;
    place.file_line = std::max(f.file->file_line, 1);
  }
  if (!word.empty() && word.data() >= line.data() && word.data() < line.data() + line.size())
    place.column = static_cast<int>(word.data() - line.data()) + 1;
  return place;
}

StatementPlace opening_place(const RunState& state, std::string_view name) {
  StatementPlace place = current_place(state);
  if (name.empty() || state.diagnostics.open_files.empty()) return place;
  const ControlFile& f = *state.diagnostics.open_files.back().file;
  std::string_view line = std::string_view(f.text).substr(f.line_start, f.pos - f.line_start);
  // The name is the second word of the opening line.
  std::string_view second = nth_word(line, 2);
  if (!second.empty() && second.substr(0, name.size()) == name.substr(0, second.size()))
    place.column = static_cast<int>(second.data() - line.data()) + 1;
  return place;
}

bool recording_cross_references(const RunState& state) {
  return state.long_options.check || state.long_options.diagnostics;
}

void record_menu_definition(RunState& state, std::string_view names) {
  if (!recording_cross_references(state)) return;
  MenuDefinitionFact menu;
  for (int n = 1; !nth_word(names, n).empty(); ++n) menu.names.emplace_back(nth_word(names, n));
  menu.place = opening_place(state, nth_word(names, 1));
  state.cross_references.menus.push_back(std::move(menu));
}

void record_display_menu(RunState& state, std::string_view line, std::string_view name) {
  CrossReferenceFacts& facts = state.cross_references;
  if (facts.menus.empty() || !recording_cross_references(state)) return;
  facts.display_menus.push_back({MenuReferenceKind::display_menu, std::string(name),
                                 current_place(state, line, name), facts.menus.size() - 1, {}});
}

void record_session_menu(RunState& state, MenuReferenceKind kind, std::string_view line,
                         std::string_view name) {
  if (!recording_cross_references(state)) return;
  std::optional<MenuReference>& slot = kind == MenuReferenceKind::first_menu
                                           ? state.cross_references.first_menu
                                           : state.cross_references.edit_menu;
  if (name.empty()) {
    slot.reset();
    return;
  }
  slot = MenuReference{kind, std::string(name), current_place(state, line, name), 0, {}};
}

void record_area(RunState& state, AreaFact area) {
  CrossReferenceFacts& facts = state.cross_references;
  auto [entry, is_new] = facts.area_index.try_emplace(area.name, facts.areas.size());
  if (is_new) {
    facts.areas.push_back(std::move(area));
    return;
  }
  AreaFact& earlier = facts.areas[entry->second];
  area.place = earlier.place;
  if (area.msg_path_place.line == 0) area.msg_path_place = earlier.msg_path_place;
  auto keep_place = [](std::optional<MenuReference>& now, const std::optional<MenuReference>& was) {
    if (now && now->place.line == 0 && was) now->place = was->place;
  };
  keep_place(area.msg_menu, earlier.msg_menu);
  keep_place(area.file_menu, earlier.file_menu);
  earlier = std::move(area);
}
