/*
 * Turns the area table into two parallel index files, one of short keys with record offsets and
 * one of whole table entries. The table is sorted first if asked, then both files are filled from
 * it in the same order, so row n of each describes the same area. Only when both are complete are
 * the area files and the indexes held for the end of the run.
 */
#include "areas/area_index.h"

#include <algorithm>

#include "areas/area_files.h"
#include "core/area_record.h"
#include "core/ascii.h"
#include "core/run_state.h"

namespace {

// The unsigned result makes characters from 0x80 up sort after ASCII, even where char is signed.
unsigned char fold(char c) { return static_cast<unsigned char>(ascii_lower(c)); }

uint32_t leading_value(std::string_view name) {
  uint32_t value = 0;
  // Nine digits give at most 999999999, which fits in 32 bits; a tenth could overflow.
  for (size_t i = 0; i < name.size() && i < 9 && is_ascii_digit(name[i]); ++i)
    value = value * 10 + static_cast<uint32_t>(name[i] - '0');
  return value;
}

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

bool area_name_before(std::string_view a, std::string_view b) {
  bool a_digit = !a.empty() && is_ascii_digit(a[0]);
  bool b_digit = !b.empty() && is_ascii_digit(b[0]);
  if (a_digit != b_digit) return a_digit;
  if (a_digit) {
    // Comparing values puts "9" before "10". Equal values, as in "2A" and "2B", fall through to
    // the text comparison.
    uint32_t va = leading_value(a);
    uint32_t vb = leading_value(b);
    if (va != vb) return va < vb;
  }
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char x, char y) { return fold(x) < fold(y); });
}

std::string name_list_file_name(std::string_view index_name) {
  // "AREA.IDX" gives "AREA.NDX"; a name with no '.' is kept whole and gets the suffix.
  return std::string(index_name.substr(0, index_name.find('.'))) + ".NDX";
}

void write_area_index(RunState& state) {
  std::vector<AreaTableEntry>& entries = state.area_table.entries;
  if (state.options.sort_area_index) {
    // Sorting reorders only the table. Each entry carries its record offset, so the area data
    // stays in definition order, but table positions obtained earlier no longer hold.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const AreaTableEntry& x, const AreaTableEntry& y) {
                       return area_name_before(field_text(x.name), field_text(y.name));
                     });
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
