// The header of a new, empty Plexa data file.
#include "formats/plexa_header.h"

PlexaBaseHeader new_plexa_header(std::string_view base_name) {
  PlexaBaseHeader h;
  h.header_size = PlexaBaseHeader::HEADER_SIZE;
  h.next_uid = 1;
  copy_bounded(h.base_name, base_name);
  h.end_offset = PlexaBaseHeader::SIZE;
  h.frame_header_size = PlexaBaseHeader::FRAME_HEADER_SIZE;
  return h;
}

void apply_header_rule(PlexaBaseHeader& header) {
  if (header.msg_limit != 0 && header.msg_limit - 1 <= header.skip_count) {
    header.msg_limit = 0;
    header.skip_count = 0;
  }
}

namespace {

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

}  // namespace

PlexaBaseHeader merge_plexa_header(const PlexaBaseHeader& mine, const PlexaBaseHeader& last,
                                   const PlexaBaseHeader& disk) {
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

std::vector<uint8_t> merged_plexa_header_bytes(const PlexaBaseHeader& mine,
                                               const PlexaBaseHeader& last,
                                               std::span<const uint8_t> disk) {
  PlexaBaseHeader header = merge_plexa_header(mine, last, decode_record<PlexaBaseHeader>(disk));
  apply_header_rule(header);
  return encode_record(header);
}
