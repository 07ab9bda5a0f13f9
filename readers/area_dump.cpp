// AREA.DAT, MSGALIAS.DAT, AREA.IDX and its .NDX name list, read back into fields.
#include "readers/area_dump.h"

#include <map>

#include "formats/area_record.h"
#include "core/console.h"
#include "readers/record_files.h"
#include "host/files.h"

namespace {

constexpr std::string_view AREA_SIGNATURE = "ADAT";

bool signed_area_record(std::span<const uint8_t> record) {
  return std::string_view(reinterpret_cast<const char*>(record.data()), AREA_SIGNATURE.size()) ==
         AREA_SIGNATURE;
}

// A file beside the one shown, when it is no larger than any file the compiler writes.
std::optional<std::vector<uint8_t>> read_beside(const std::string& path) {
  std::optional<std::vector<uint8_t>> bytes;
  try {
    bytes = host::read_file_prefix(host::resolve_host_path(path), DUMP_READ_LIMIT + 1);
  } catch (const host::FileError&) {
    return std::nullopt;  // a file beside that cannot be looked at is as one that is not there
  }
  if (bytes && bytes->size() > DUMP_READ_LIMIT) return std::nullopt;
  return bytes;
}

// The names of an index's entries by their offsets in AREA.DAT: from the name list beside
// the index, or else from the area data file beside it.
std::map<uint32_t, std::string> area_names_beside(const DumpInput& index) {
  std::map<uint32_t, std::string> names;
  const std::string& path = index.host_path;
  size_t slash = path.find_last_of('/');
  std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  std::string base = path.substr(dir.size());
  base = base.substr(0, base.find('.'));

  if (auto ndx = read_beside(dir + base + ".NDX");
      ndx && !ndx->empty() && area_ndx_misfit(*ndx).empty()) {
    for (size_t at = 0; at < ndx->size(); at += AreaTableEntry::SIZE) {
      AreaTableEntry e = decode_record<AreaTableEntry>(std::span(*ndx).subspan(at));
      names[e.record_offset] = field_text(e.name);
    }
    return names;
  }
  if (auto dat = read_beside(dir + base + ".DAT"); dat && area_dat_misfit(*dat).empty()) {
    for (size_t at = 0; at < dat->size(); at += AreaRecord::SIZE)
      names[static_cast<uint32_t>(at)] =
          field_text(decode_record<AreaRecord>(std::span(*dat).subspan(at)).name);
  }
  return names;
}

}  // namespace

bool area_dat_name_fits(std::string_view upper_name) {
  return has_extension(upper_name, ".DAT");
}

bool area_dat_marked(std::span<const uint8_t> bytes) {
  return bytes.size() >= AREA_SIGNATURE.size() && signed_area_record(bytes);
}

std::string area_dat_misfit(std::span<const uint8_t> bytes) {
  std::string what = record_count_misfit(bytes.size(), AreaRecord::SIZE);
  if (!what.empty()) return what;
  for (size_t at = 0; at < bytes.size(); at += AreaRecord::SIZE) {
    std::span<const uint8_t> record = bytes.subspan(at, AreaRecord::SIZE);
    if (!signed_area_record(record))
      return cformat("the record at offset %zu does not begin with \"ADAT\"", at);
    if (uint16_t size = decode_record<AreaRecord>(record).record_size;
        size != AreaRecord::RECORD_SIZE)
      return cformat("the record at offset %zu gives its size as %u, where %u is expected", at,
                     size, AreaRecord::RECORD_SIZE);
  }
  return {};
}

void show_area_dat(const DumpInput& input, DumpNode& body) {
  show_record_table<AreaRecord>(input, body, "areas", true);
}

bool msgalias_name_fits(std::string_view upper_name) {
  return name_is(upper_name, "MSGALIAS.DAT");
}

std::string msgalias_misfit(std::span<const uint8_t> bytes) {
  if (!bytes.empty() && bytes.back() != 0) return "the last name does not end in a NUL";
  return {};
}

void show_msgalias(const DumpInput& input, DumpNode& body) {
  DumpNode& names = body.add(DumpNode::array("names"));
  std::string name;
  for (uint8_t b : input.bytes) {
    if (b != 0) {
      name.push_back(static_cast<char>(b));
      continue;
    }
    names.add(text_node({}, name, input.raw));
    name.clear();
  }
}

bool area_idx_name_fits(std::string_view upper_name) {
  return has_extension(upper_name, ".IDX");
}

std::string area_idx_misfit(std::span<const uint8_t> bytes) {
  return record_count_misfit(bytes.size(), AreaIdxRecord::SIZE);
}

void show_area_idx(const DumpInput& input, DumpNode& body) {
  DumpNode& table = show_record_table<AreaIdxRecord>(input, body, "entries", false);
  const std::map<uint32_t, std::string> names = area_names_beside(input);
  for (DumpNode& entry : table.items) {
    const DumpNode* offset = find_node(entry, "record_offset");
    auto found = names.find(static_cast<uint32_t>(offset->number));
    if (found != names.end()) {
      entry.add(text_node("name", found->second, input.raw));
    } else {
      entry.add(DumpNode::value("name",
                                names.empty() ? "(unknown: no name list or area data file beside "
                                                "the index)"
                                              : "(no area at this offset)",
                                "null"));
    }
  }
}

bool area_ndx_name_fits(std::string_view upper_name) {
  return has_extension(upper_name, ".NDX");
}

std::string area_ndx_misfit(std::span<const uint8_t> bytes) {
  return record_count_misfit(bytes.size(), AreaTableEntry::SIZE);
}

void show_area_ndx(const DumpInput& input, DumpNode& body) {
  show_record_table<AreaTableEntry>(input, body, "entries", false);
}
