#pragma once
// The 256-byte header at the start of a Plexa data file (.pxd).
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "formats/record_layout.h"

struct PlexaBaseHeader {
  static constexpr size_t SIZE = 256;
  static constexpr uint16_t HEADER_SIZE = 256;
  static constexpr uint16_t FRAME_HEADER_SIZE = 28;

  uint16_t header_size = 0;
  uint16_t reserved_02 = 0;
  uint32_t msg_count = 0;
  uint32_t high_msg = 0;
  uint32_t skip_count = 0;  // the message count that goes with msg_limit
  uint32_t high_water = 0;
  uint32_t next_uid = 0;
  std::array<uint8_t, 80> base_name{};  // the path without extension
  uint32_t first_frame = 0;
  uint32_t last_frame = 0;
  uint32_t first_free_frame = 0;
  uint32_t last_free_frame = 0;
  uint32_t end_offset = 0;
  uint32_t msg_limit = 0;  // 0: no limit
  uint16_t keep_days = 0;  // 0: no limit
  uint16_t frame_header_size = 0;
  std::array<uint8_t, 124> reserved_84{};

  template <class R, class V>
  static void describe(R& r, V& v) {
    v.field({"header_size", 0x00}, r.header_size);
    v.field({"reserved_02", 0x02, FieldKind::Reserved}, r.reserved_02);
    v.field({"msg_count", 0x04}, r.msg_count);
    v.field({"high_msg", 0x08}, r.high_msg);
    v.field({"skip_count", 0x0C}, r.skip_count);
    v.field({"high_water", 0x10}, r.high_water);
    v.field({"next_uid", 0x14}, r.next_uid);
    v.bytes({"base_name", 0x18, FieldKind::Text}, r.base_name);
    v.field({"first_frame", 0x68, FieldKind::Hex}, r.first_frame);
    v.field({"last_frame", 0x6C, FieldKind::Hex}, r.last_frame);
    v.field({"first_free_frame", 0x70, FieldKind::Hex}, r.first_free_frame);
    v.field({"last_free_frame", 0x74, FieldKind::Hex}, r.last_free_frame);
    v.field({"end_offset", 0x78, FieldKind::Hex}, r.end_offset);
    v.field({"msg_limit", 0x7C}, r.msg_limit);
    v.field({"keep_days", 0x80}, r.keep_days);
    v.field({"frame_header_size", 0x82}, r.frame_header_size);
    v.bytes({"reserved_84", 0x84, FieldKind::Reserved}, r.reserved_84);
  }
};

// The header of a new, empty base.
PlexaBaseHeader new_plexa_header(std::string_view base_name);

// The header rule, applied whenever a header is taken into an open base: a maximum not above
// the skip count plus one is dropped with the count.
void apply_header_rule(PlexaBaseHeader& header);
// The header on disk with every field that `mine` changed from `last` (what was last read or
// written) carried into it: the counts by their difference, the others by value, so that
// another program's changes to the fields left alone survive. Reserved bytes are zero.
PlexaBaseHeader merge_plexa_header(const PlexaBaseHeader& mine, const PlexaBaseHeader& last,
                                   const PlexaBaseHeader& disk);
// The same for a header on disk given as its bytes, with the header rule applied: the bytes a
// close writes over it.
std::vector<uint8_t> merged_plexa_header_bytes(const PlexaBaseHeader& mine,
                                               const PlexaBaseHeader& last,
                                               std::span<const uint8_t> disk);
