// The Plexa back end of the message-base layer: a base's .pxd and .pxi files.
#include "msgbase/plexa_area.h"

#include <string>

#include "core/path_ops.h"
#include "core/text_ops.h"

namespace {

host::HostPath data_file(std::string_view path) { return plexa_data_file(path); }
host::HostPath index_file(std::string_view path) { return plexa_index_file(path); }

// Writes the area's header over the first 256 bytes and commits it, unless the base was
// created in this run and so holds nothing that a crash could lose.
bool write_header(PlexaArea& area) {
  std::vector<uint8_t> bytes = encode_record(area.header);
  if (!area.data.write_at(0, bytes)) return false;
  area.last_known = area.header;
  return area.created || area.data.commit();
}

// Removes the temporaries of a new base that is not to be: whatever of it was renamed into
// place already is only an index file, which without its data file is no base.
void discard_pending(PlexaArea& area) {
  area.data.close();
  area.index.close();
  host::remove_file(area.pending->data_temp);
  host::remove_file(area.pending->index_temp);
}

std::optional<PlexaBaseHeader> read_header(const PlexaArea& area) {
  std::vector<uint8_t> bytes(PlexaBaseHeader::SIZE);
  if (area.data.read_at(0, bytes) < bytes.size()) return std::nullopt;
  return decode_record<PlexaBaseHeader>(bytes);
}

}  // namespace

host::HostPath plexa_index_file(std::string_view path) {
  return host::resolve_dos_path(std::string(path) + ".pxi");
}

host::HostPath plexa_data_file(std::string_view path) {
  return host::resolve_dos_path(std::string(path) + ".pxd");
}


namespace {

// A data file shorter than its header, without an index file or beside an empty one, is what
// a run stopped while it made the base leaves (a power cut may keep the names of a new base's
// files and lose their bytes): no base at all, to be made again. A longer data file may hold
// messages and is never replaced.
bool half_made(const host::HostPath& data, const host::HostPath& index, bool index_missing) {
  return host::regular_file_size(data).value_or(PlexaBaseHeader::SIZE) < PlexaBaseHeader::SIZE &&
         (index_missing || host::regular_file_size(index) == uint64_t{0});
}

}  // namespace

bool plexa_area_exists(std::string_view path) {
  const host::HostPath data = data_file(path), index = index_file(path);
  return host::is_regular_file(data) && host::is_regular_file(index) &&
         !half_made(data, index, false);
}

namespace {

// A new, empty base under temporary names beside its two files, its header written.
std::optional<PlexaArea> create_plexa_area(std::string_view path, const host::HostPath& data_path,
                                           const host::HostPath& index_path) {
  host::remove_stale_temporaries(data_path);
  host::remove_stale_temporaries(index_path);
  PlexaArea::Pending pending{{}, {}, data_path, index_path};
  std::optional<host::RandomAccessFile> data =
      host::RandomAccessFile::create_temporary(data_path, pending.data_temp);
  if (!data) return std::nullopt;
  std::optional<host::RandomAccessFile> index =
      host::RandomAccessFile::create_temporary(index_path, pending.index_temp);
  if (!index) {
    host::remove_file(pending.data_temp);
    return std::nullopt;
  }
  PlexaArea area{std::move(*data), std::move(*index), new_plexa_header(path), {}, true, false,
                 false, {}};
  area.pending = std::move(pending);
  apply_header_rule(area.header);
  // Its header is written once, when it is closed: until then no other program knows the base.
  area.last_known = area.header;
  return area;
}

}  // namespace

std::optional<PlexaArea> open_plexa_area(std::string_view path) {
  const host::HostPath data_path = data_file(path);
  const host::HostPath index_path = index_file(path);
  if (!host::is_regular_file(data_path)) return create_plexa_area(path, data_path, index_path);
  const bool index_missing = !host::is_regular_file(index_path);
  auto make_again = [&] {
    std::optional<PlexaArea> area = create_plexa_area(path, data_path, index_path);
    if (area) area->remade = true;
    return area;
  };
  if (half_made(data_path, index_path, index_missing)) return make_again();

  std::optional<host::RandomAccessFile> data = host::RandomAccessFile::open_existing(data_path);
  if (!data) return std::nullopt;
  // A data file found without its index keeps every byte: it gets a new empty index, and its
  // header is read as it stands.
  std::optional<host::RandomAccessFile> index =
      index_missing ? host::RandomAccessFile::create_new(index_path)
                    : host::RandomAccessFile::open_existing(index_path);
  if (!index) return std::nullopt;

  PlexaArea area{std::move(*data), std::move(*index), {}, {}, false, index_missing, false, {}};
  std::optional<PlexaBaseHeader> found = read_header(area);
  if (!found) {
    // The index file this open made goes again, so that a later run does not take the
    // remains for a whole base.
    if (index_missing) host::remove_file(index_path);
    return std::nullopt;
  }
  area.header = *found;
  area.last_known = area.header;
  copy_bounded(area.header.base_name, path);
  apply_header_rule(area.header);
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
  if (area.pending) {
    apply_header_rule(area.header);
    ok = write_header(area);
  } else if (std::optional<PlexaBaseHeader> disk = read_header(area)) {
    area.header = merge_plexa_header(area.header, area.last_known, *disk);
    apply_header_rule(area.header);
    // A header whose bytes are those on disk already is neither written nor synced.
    ok = encode_record(area.header) == encode_record(*disk) || write_header(area);
  }
  area.data.close();
  area.index.close();
  if (area.pending) {
    const PlexaArea::Pending& p = *area.pending;
    ok = ok && host::rename_file(p.index_temp, p.index_target) &&
         host::rename_file(p.data_temp, p.data_target);
    if (!ok) discard_pending(area);
    area.pending.reset();
  }
  return ok;
}

std::optional<PlexaBaseHeader> read_plexa_header(std::string_view path) {
  std::optional<std::vector<uint8_t>> bytes =
      host::read_file_prefix(data_file(path), PlexaBaseHeader::SIZE);
  if (!bytes || bytes->size() < PlexaBaseHeader::SIZE) return std::nullopt;
  return decode_record<PlexaBaseHeader>(*bytes);
}

PlexaBaseHeader plexa_header_with_limits(PlexaBaseHeader header, std::string_view path,
                                         uint32_t max_msgs, uint32_t keep_days) {
  copy_bounded(header.base_name, path);
  apply_header_rule(header);
  if (max_msgs != NO_CHANGE) header.msg_limit = max_msgs;
  if (keep_days != NO_CHANGE) header.keep_days = static_cast<uint16_t>(keep_days);
  apply_header_rule(header);
  return header;
}

bool update_plexa_header(const host::HostPath& data, const PlexaBaseHeader& known,
                         const PlexaBaseHeader& wanted) {
  return host::rewrite_prefix(data, PlexaBaseHeader::SIZE, [&](std::span<const uint8_t> disk) {
    return merged_plexa_header_bytes(wanted, known, disk);
  });
}
