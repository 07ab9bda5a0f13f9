// The end of an Area definition: the message area made ready, missing file directories
// offered, the names and paths put in their final form, the Opus files, the origin check,
// and the record stored.
#include <string>

#include "areas/area_definition.h"
#include "areas/area_files.h"
#include "core/path_ops.h"
#include "core/run_state.h"
#include "core/text_ops.h"
#include "msgbase/msg_area_creation.h"
#include "opus/opus_area_files.h"

namespace {

void offer_file_dir(AreaDefinition& def, const std::array<uint8_t, 80>& field,
                    const StatementPlace& statement) {
  std::string path = field_text(field);
  if (path.empty() || !def.file_dirs_given || dir_exists(path) || dir_planned(def.state, path))
    return;
  DiagnosticsAtStatement at(def.state.diagnostics, statement.host_path, statement.file_line);
  if (create_dir_prompt(def.state, path) == -1)
    warn(def.state, cformat("\n\aCan't create directory `%s'!\n", path.c_str()));
}

void add_trailing_backslash(std::array<uint8_t, 80>& field) {
  std::string path = field_text(field);
  add_trailing_char(path, '\\');
  set_field_text(field, path, AREA_TEXT_MAX);
}

void capitalise_menu_name(std::array<uint8_t, 13>& field) {
  std::string name = field_text(field);
  set_field_text(field, proper_case(name), AREA_MENU_NAME_MAX);
}

void write_opus_files(RunState& state, const AreaRecord& r, std::string_view name) {
  // A Plexa base without a path does not count here, so such an area still gets its Opus files
  // unless it has a file list.
  bool plexa_base = (r.msg_type & MSG_TYPE_PLEXA_BIT) && r.msg_path[0] != 0;
  if (plexa_base || r.file_list[0] != 0) return;
  if (state.options.make_opus103) write_opus103_files(state, r, name);
  if (state.options.make_opus110) write_opus110_file(state, r, name);
  if (state.options.make_opus103 || state.options.make_opus110) write_origin_file(state, r);
}

std::optional<MenuReference> area_menu(const AreaDefinition& def, MenuReferenceKind kind,
                                       const std::array<uint8_t, 13>& field,
                                       const StatementPlace& place) {
  std::string menu = field_text(field);
  if (menu.empty()) return std::nullopt;
  return MenuReference{kind, menu, place, 0, upper_cased(def.name)};
}

void record_area_facts(const AreaDefinition& def, const std::string& name) {
  const AreaRecord& r = def.record;
  AreaFact area{name, r.area_key, field_text(r.msg_path), def.opened_at, def.msg_path_at, {}, {}};
  area.msg_menu = area_menu(def, MenuReferenceKind::msg_menu_name, r.msg_menu_name, def.msg_menu_at);
  area.file_menu =
      area_menu(def, MenuReferenceKind::file_menu_name, r.file_menu_name, def.file_menu_at);
  record_area(def.state, std::move(area));
}

}  // namespace

void check_origin_text(RunState& state, const AreaRecord& record) {
  std::string text = field_text(record.origin_text);
  bool high_allowed = (record.class_attribs[0] & ATTR_HIGH_BIT) != 0;
  std::string report;
  std::vector<size_t> at;  // the characters' places, for the diagnostic
  size_t next = 0;  // the column just after the last caret
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && (c < 0x7F || high_allowed)) continue;
    if (report.empty()) report = cformat("\nBad char: %s\n          ", text.c_str());
    report.append(i - next, ' ');
    report.push_back('^');
    next = i + 1;
    at.push_back(i + 1);
  }
  if (report.empty()) return;
  std::string shown;  // control characters written out, so the diagnostic stays one line
  for (char c : text)
    shown += static_cast<unsigned char>(c) < 0x20 ? cformat("\\x%02X", unsigned(c)) : std::string(1, c);
  std::string places;
  for (size_t k = 0; k < at.size(); ++k)
    places += (k == 0 ? "" : k + 1 == at.size() ? " and " : ", ") + std::to_string(at[k]);
  warn(state, report + "\n",
       "Bad char in the origin text '" + shown + "' at character" + (at.size() > 1 ? "s " : " ") +
           places);
}

void finish_area_definition(AreaDefinition& def) {
  RunState& state = def.state;
  AreaRecord& r = def.record;
  if (def.msg_area_given) {
    DiagnosticsAtStatement at(state.diagnostics, def.msg_path_at.host_path,
                              def.msg_path_at.file_line);
    ensure_msg_area(state, r, def.renum_given);
  }
  offer_file_dir(def, r.download_path, def.download_at);
  offer_file_dir(def, r.upload_path, def.upload_at);

  std::string name = upper_cased(def.name);
  r.area_key = area_key_of(name);
  set_field_text(r.name, name, AREA_NAME_MAX);
  capitalise_menu_name(r.msg_menu_name);
  capitalise_menu_name(r.file_menu_name);
  if (r.msg_type & MSG_TYPE_DIR_BIT) add_trailing_backslash(r.msg_path);
  add_trailing_backslash(r.download_path);
  add_trailing_backslash(r.upload_path);

  write_opus_files(state, r, name);
  {
    DiagnosticsAtStatement at(state.diagnostics, def.origin_at.host_path, def.origin_at.file_line);
    check_origin_text(state, r);
  }
  store_area(state, r, name, def.table_entry);
  if (state.stored.keep) state.stored.areas.push_back({def.opened_at, r});
  if (recording_cross_references(state)) record_area_facts(def, name);
}
