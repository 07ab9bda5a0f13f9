// AREA.DAT and MSGALIAS.DAT from the first area definition to the end of the run: records
// written and read back, the area table's entries and their lookup by name.
#include "areas/area_files.h"

#include "core/path_ops.h"
#include "core/run_state.h"
#include "core/text_ops.h"
#include "host/host_path.h"

namespace {

void hold(RunState& state, std::optional<host::OutputFile>& file, const std::string& name,
          const char* format) {
  // An output that was never opened is skipped. The reset after the move empties the slot, so a
  // second close holds nothing twice.
  if (!file) return;
  hold_output(state, {name, std::move(*file), cformat(format, name.c_str()), true, std::nullopt});
  file.reset();
}

std::string area_data_name(const RunState& state) {
  return heap_string(state.heap, state.prm.area_data_file);
}

std::string msg_alias_name(const RunState& state) {
  return cformat("%sMSGALIAS.DAT", system_path(state).c_str());
}

constexpr const char* AREA_DATA_OPEN_ERROR = "\n\awError opening `%s' for write!\n";
constexpr const char* MSG_ALIAS_OPEN_ERROR = "Error opening message alias file %s for write!\n";

}  // namespace

void open_area_data(RunState& state) {
  if (state.areas->files.area_data) return;
  std::string name = area_data_name(state);
  state.areas->files.area_data = create_output(state, host::resolve_dos_path(name));
  if (!state.areas->files.area_data) fatal(state, cformat(AREA_DATA_OPEN_ERROR, name.c_str()));
  // A board of the most areas is 1.4 MB; growing to it by doubling would copy it all over.
  state.areas->files.area_data->reserve(AREA_TABLE_CAPACITY * AreaRecord::SIZE);
}

std::optional<size_t> find_area(const AreaTable& table, std::string_view name) {
  auto it = table.by_name.find(host::name_key(name));
  if (it == table.by_name.end()) return std::nullopt;
  return it->second;
}

void index_area_names(AreaTable& table) {
  table.by_name.clear();
  for (size_t i = 0; i < table.entries.size(); ++i)
    table.by_name.emplace(host::name_key(field_text(table.entries[i].name)), i);
}

AreaRecord load_area(const RunState& state, size_t entry) {
  const std::vector<uint8_t>& bytes = state.areas->files.area_data->bytes();
  size_t offset = state.areas->table.entries[entry].record_offset;
  return decode_record<AreaRecord>(std::span(bytes).subspan(offset, AreaRecord::SIZE));
}

void store_area(RunState& state, AreaRecord& record, std::string_view upper_name,
                std::optional<size_t> entry) {
  if (record.origin_aka == -1) record.origin_aka = 0;
  host::OutputFile& file = *state.areas->files.area_data;
  size_t offset;
  if (entry) {
    offset = state.areas->table.entries[*entry].record_offset;
  } else {
    offset = file.size();
    AreaTableEntry e;
    e.record_offset = static_cast<uint32_t>(offset);
    set_field_text(e.name, upper_name, AREA_NAME_MAX);
    state.areas->table.by_name.emplace(host::name_key(field_text(e.name)),
                                     state.areas->table.entries.size());
    state.areas->table.entries.push_back(e);
  }
  encode_record_into(record, file.region_at(offset, AreaRecord::SIZE));
}

void add_msg_alias(RunState& state, std::string_view name) {
  std::optional<host::OutputFile>& file = state.areas->files.msg_alias;
  if (!file) {
    std::string alias_name = msg_alias_name(state);
    file = create_output(state, host::resolve_dos_path(alias_name));
    if (!file) fatal(state, cformat(MSG_ALIAS_OPEN_ERROR, alias_name.c_str()));
  }
  file->write(name);
  file->write(std::string_view("\0", 1));
}

void close_area_files(RunState& state) {
  hold(state, state.areas->files.area_data, area_data_name(state), AREA_DATA_OPEN_ERROR);
  hold(state, state.areas->files.msg_alias, msg_alias_name(state), MSG_ALIAS_OPEN_ERROR);
}
