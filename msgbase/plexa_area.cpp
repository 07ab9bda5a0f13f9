#include "msgbase/plexa_area.h"

#include <string>

#include "driver/path_ops.h"
#include "driver/text_ops.h"

namespace {

host::HostPath data_file(std::string_view path) {
  return host::resolve_dos_path(std::string(path) + ".pxd");
}
host::HostPath index_file(std::string_view path) {
  return host::resolve_dos_path(std::string(path) + ".pxi");
}

// Writes the area's header over the first 256 bytes and commits it, unless the base was
// created in this run and so holds nothing that a crash could lose.
bool write_header(PlexaArea& area) {
  std::vector<uint8_t> bytes = encode_record(area.header);
  if (!area.data.write_at(0, bytes)) return false;
  area.last_known = area.header;
  return area.created || area.data.commit();
}

std::optional<PlexaBaseHeader> read_header(const PlexaArea& area) {
  std::vector<uint8_t> bytes(PlexaBaseHeader::SIZE);
  if (area.data.read_at(0, bytes) < bytes.size()) return std::nullopt;
  return decode_record<PlexaBaseHeader>(bytes);
}

// The fields a close carries from this area into the header on disk when this area changed
// them; counts by their difference, so that another program's changes to them survive.
struct MergedField {
  uint32_t PlexaBaseHeader::*field;
  bool by_difference;
};

constexpr MergedField MERGED_FIELDS[] = {
    {&PlexaBaseHeader::msg_count, true},         {&PlexaBaseHeader::high_msg, true},
    {&PlexaBaseHeader::skip_count, false},       {&PlexaBaseHeader::high_water, false},
    {&PlexaBaseHeader::next_uid, false},         {&PlexaBaseHeader::first_frame, false},
    {&PlexaBaseHeader::last_frame, false},       {&PlexaBaseHeader::first_free_frame, false},
    {&PlexaBaseHeader::last_free_frame, false},  {&PlexaBaseHeader::end_offset, false},
    {&PlexaBaseHeader::msg_limit, false},
};

PlexaBaseHeader merge_header(const PlexaArea& area, const PlexaBaseHeader& disk) {
  const PlexaBaseHeader& mine = area.header;
  const PlexaBaseHeader& last = area.last_known;
  PlexaBaseHeader merged = disk;
  for (const MergedField& m : MERGED_FIELDS) {
    if (mine.*m.field == last.*m.field) continue;
    merged.*m.field = m.by_difference ? disk.*m.field + (mine.*m.field - last.*m.field)
                                      : mine.*m.field;
  }
  if (mine.base_name != last.base_name) merged.base_name = mine.base_name;
  if (mine.keep_days != last.keep_days) merged.keep_days = mine.keep_days;
  merged.reserved_02 = 0;
  merged.reserved_84 = {};
  return merged;
}

}  // namespace

void apply_header_rule(PlexaBaseHeader& header) {
  if (header.msg_limit != 0 && header.msg_limit - 1 <= header.skip_count) {
    header.msg_limit = 0;
    header.skip_count = 0;
  }
}

bool plexa_area_exists(std::string_view path) {
  return host::is_regular_file(data_file(path)) && host::is_regular_file(index_file(path));
}

std::optional<PlexaArea> open_plexa_area(std::string_view path) {
  const host::HostPath data_path = data_file(path);
  const host::HostPath index_path = index_file(path);
  // The files this open makes are removed again when it gives no handle, so that a failed
  // creation leaves nothing a later run would take for a whole base.
  bool data_made = false;
  bool index_made = false;
  auto fail = [&]() -> std::optional<PlexaArea> {
    if (data_made) host::remove_file(data_path);
    if (index_made) host::remove_file(index_path);
    return std::nullopt;
  };

  std::optional<host::RandomAccessFile> data = host::RandomAccessFile::open_existing(data_path);
  if (!data) {
    data = host::RandomAccessFile::create_new(data_path);
    if (!data) return std::nullopt;
    data_made = true;
  }
  const bool created = data_made;
  // A new base gets a fresh index. A data file found without its index keeps every byte: it
  // gets a new empty index, and its header is read as it stands.
  std::optional<host::RandomAccessFile> index =
      created ? host::RandomAccessFile::create_new(index_path)
              : host::RandomAccessFile::open_existing(index_path);
  if (index) {
    index_made = created;
  } else if (created) {
    index = host::RandomAccessFile::create(index_path);
  } else {
    index = host::RandomAccessFile::create_new(index_path);
    index_made = index.has_value();
  }
  if (!index) return fail();

  PlexaArea area{std::move(*data), std::move(*index), {}, {}, created, index_made && !created};
  if (created) {
    area.header = new_plexa_header(path);
  } else {
    std::optional<PlexaBaseHeader> found = read_header(area);
    if (!found) return fail();
    area.header = *found;
  }
  area.last_known = area.header;
  copy_bounded(area.header.base_name, path);
  apply_header_rule(area.header);
  if (created && !write_header(area)) return fail();
  return area;
}

void set_plexa_limits(PlexaArea& area, uint32_t max_msgs, uint32_t skip_count,
                      uint32_t keep_days) {
  if (max_msgs != NO_CHANGE) area.header.msg_limit = max_msgs;
  if (skip_count != NO_CHANGE) area.header.skip_count = skip_count;
  if (keep_days != NO_CHANGE) area.header.keep_days = static_cast<uint16_t>(keep_days);
}

bool close_plexa_area(PlexaArea& area) {
  bool ok = false;
  if (std::optional<PlexaBaseHeader> disk = read_header(area)) {
    area.header = merge_header(area, *disk);
    apply_header_rule(area.header);
    // A header whose bytes are those on disk already is neither written nor synced.
    ok = encode_record(area.header) == encode_record(*disk) || write_header(area);
  }
  area.data.close();
  area.index.close();
  return ok;
}
