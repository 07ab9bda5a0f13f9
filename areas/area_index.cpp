// AREA.IDX and its .NDX name list, in the board's name order, written at the end of a run
// with -a together with AREA.DAT and MSGALIAS.DAT.
#include "areas/area_index.h"

#include <algorithm>

#include "areas/area_files.h"
#include "formats/area_record.h"
#include "formats/area_index_file.h"
#include "core/run_state.h"

namespace {

AreaIdxRecord index_record(const AreaTableEntry& e) {
  AreaIdxRecord r;
  // The first two name bytes form the key, the first one high: "12" gives 0x3132.
  r.name_key = static_cast<uint16_t>(e.name[0] << 8 | e.name[1]);
  r.record_offset = e.record_offset;
  return r;
}

host::OutputFile create_index_output(RunState& state, const std::string& name) {
  std::optional<host::OutputFile> file;
  if (!name.empty()) file = create_output(state, host::resolve_dos_path(name));
  // An empty name skips the creation and ends here too. The dereference below relies on fatal not
  // returning.
  if (!file) fatal(state, cformat("\n\aError opening `%s' for write!\n", name.c_str()));
  return std::move(*file);
}

void hold_index_output(RunState& state, host::OutputFile& file, const std::string& name) {
  hold_output(state,
              {name, std::move(file), cformat("\n\aError opening `%s' for write!\n", name.c_str()),
               true, std::nullopt});
}

}  // namespace

void write_area_index(RunState& state) {
  std::vector<AreaTableEntry>& entries = state.areas->table.entries;
  if (state.options.sort_area_index) {
    std::stable_sort(entries.begin(), entries.end(),
                     [](const AreaTableEntry& x, const AreaTableEntry& y) {
                       return area_name_before(field_text(x.name), field_text(y.name));
                     });
    index_area_names(state.areas->table);
  }
  std::string idx_name = heap_string(state.heap, state.prm.area_index_file);
  std::string ndx_name = name_list_file_name(idx_name);
  // The area files and both index files reach the disk together at the end of the run, so an
  // index that cannot be written leaves the older area data and its index matched.
  host::OutputFile idx = create_index_output(state, idx_name);
  for (const AreaTableEntry& e : entries) idx.write(encode_record(index_record(e)));
  host::OutputFile ndx = create_index_output(state, ndx_name);
  for (const AreaTableEntry& e : entries) ndx.write(encode_record(e));
  close_area_files(state);
  hold_index_output(state, idx, idx_name);
  hold_index_output(state, ndx, ndx_name);
}
