// The parameter record's start-up defaults, byte by byte at their offsets.
#include "formats/prm_record.h"

#include <gtest/gtest.h>

namespace {

uint16_t u16_at(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }

}  // namespace

TEST(PrmRecord, DefaultsEncodeAtTheirOffsets) {
  std::vector<uint8_t> b = encode_record(init_prm_record());
  ASSERT_EQ(b.size(), 795u);
  std::vector<uint8_t> expected(795, 0);
  auto put16 = [&](size_t at, int v) {
    expected[at] = uint8_t(v & 0xFF);
    expected[at + 1] = uint8_t((v >> 8) & 0xFF);
  };
  expected[0x000] = 0x4F;
  expected[0x001] = 9;
  put16(0x002, 0x031B);
  expected[0x007] = 1;
  expected[0x009] = 2;
  put16(0x00A, 1200);
  expected[0x00C] = 0xFF;
  expected[0x00D] = 6;
  put16(0x010, 8);
  expected[0x012] = 5;
  put16(0x016, 0x80);
  put16(0x01C, 10);
  put16(0x023, 11);
  put16(0x025, 11);
  put16(0x027, 10);
  for (int i = 0; i < 16; ++i) {
    put16(0x029 + 2 * i, 11);
    put16(0x049 + 2 * i, 11);
  }
  put16(0x069, 11);
  put16(0x06F, 10);
  put16(0x071, 50);
  put16(0x073, -2);
  put16(0x075, -2);
  put16(0x079, 6);
  put16(0x07B, 8);
  for (int i = 0; i < 12; ++i) {
    size_t e = 0x13D + 14 * i;
    put16(e + 2, 60);
    put16(e + 4, 60);
    put16(e + 6, 400);
    put16(e + 10, 300);
    put16(e + 12, 300);
  }
  put16(0x1E5, 9);
  put16(0x1F7, 0x0200);
  expected[0x213] = 4;
  for (size_t i = 0; i < 795; ++i) EXPECT_EQ(b[i], expected[i]) << "offset " << std::hex << i;
}

TEST(PrmRecord, FieldsLandAtTheirOffsetsAndDecodeBack) {
  PrmRecord r = init_prm_record();
  r.address[1] = NetAddress{1, 2, 3, 4};
  r.upload_space_free = -123456;
  r.protocol_ctl_file = 0x1234;
  r.lang_name[7] = 0xBEEF;
  r.class_table[11].file_baud = 2400;
  std::vector<uint8_t> b = encode_record(r);
  EXPECT_EQ(u16_at(b, 0x089 + 8), 1);
  EXPECT_EQ(u16_at(b, 0x089 + 8 + 6), 4);
  EXPECT_EQ(u16_at(b, 0x07D), 0x1DC0);  // -123456 = 0xFFFE1DC0
  EXPECT_EQ(u16_at(b, 0x07F), 0xFFFE);
  EXPECT_EQ(u16_at(b, 0x319), 0x1234);
  EXPECT_EQ(u16_at(b, 0x2EB + 14), 0xBEEF);
  EXPECT_EQ(u16_at(b, 0x13D + 14 * 11 + 12), 2400);
  PrmRecord back = decode_record<PrmRecord>(b);
  EXPECT_EQ(encode_record(back), b);
  EXPECT_EQ(back.upload_space_free, -123456);
}

TEST(PrmRecord, ClassEntriesAreTakenInOrderOfFirstMention) {
  PrmRecord r = init_prm_record();
  EXPECT_EQ(find_class_entry(r, 2), 0u);
  EXPECT_EQ(find_class_entry(r, 10), 1u);
  EXPECT_EQ(find_class_entry(r, 2), 0u);
  EXPECT_EQ(r.classes_in_use, 2);
  EXPECT_EQ(r.class_table[1].priv, 10);
  EXPECT_EQ(r.class_table[1].cume_time, 60);
  EXPECT_EQ(r.class_table[2].priv, 0);
  EXPECT_EQ(find_class_entry(r, 0), 2u);  // disgrace is a level like any other
}
