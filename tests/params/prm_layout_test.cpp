// The parameter record's layout description against the byte layout the board reads.
#include <gtest/gtest.h>

#include "prm_test_support.h"

using kelp_test::field_places;

TEST(PrmLayout, FieldsTileTheWholeRecordWithoutGapOrOverlap) {
  auto places = field_places<PrmRecord>();
  std::vector<std::pair<size_t, size_t>> spans;
  for (const auto& [name, place] : places) spans.emplace_back(place.offset, place.width);
  // The map runs in name order, so the spans are sorted by offset before neighbours are compared.
  // next holds the end of the span before: a larger offset would be a gap, a smaller one an
  // overlap.
  std::sort(spans.begin(), spans.end());
  size_t next = 0;
  for (auto [offset, width] : spans) {
    EXPECT_EQ(offset, next) << "field at offset " << offset;
    next = offset + width;
  }
  EXPECT_EQ(next, 795u);
  EXPECT_EQ(PrmRecord::SIZE, 795u);
}

TEST(PrmLayout, FieldsSitAtTheirFileOffsets) {
  auto places = field_places<PrmRecord>();
  // Late array elements also pin the stride: address[14].point lies 0x0FF - 0x089 = 118 bytes past
  // address[0].zone, which is 14 entries of 8 bytes plus 6.
  const std::pair<const char*, size_t> expected[] = {
      {"com_port", 0x005},           {"ctla_priv", 0x023},
      {"msg_ask_priv[15]", 0x047},   {"msg_fromfile_priv", 0x069},
      {"upload_space_free", 0x07D},  {"address[0].zone", 0x089},
      {"address[14].point", 0x0FF},  {"class_table[0].priv", 0x13D},
      {"class_table[11].file_baud", 0x1E3}, {"flags", 0x1F7},
      {"lang_count", 0x209},         {"sys_path", 0x229},
      {"reserved_267", 0x267},       {"protocol_name[0]", 0x2B7},
      {"lang_name[7]", 0x2F9},       {"protocol_ctl_file", 0x319},
  };
  for (auto [name, offset] : expected) EXPECT_EQ(places.at(name).offset, offset) << name;
}
