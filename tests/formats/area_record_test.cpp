// The area record and the small records of the area table and index, byte for byte.
#include <gtest/gtest.h>

#include "formats/area_record.h"

namespace {

template <class T>
uint64_t le_at(const std::vector<uint8_t>& b, size_t offset) {
  uint64_t v = 0;
  for (size_t i = 0; i < sizeof(T); ++i) v |= uint64_t(b[offset + i]) << (8 * i);
  return v;
}

std::string text_at(const std::vector<uint8_t>& b, size_t offset, size_t width) {
  std::string s;
  for (size_t i = offset; i < offset + width && b[i] != 0; ++i) s.push_back(char(b[i]));
  return s;
}

}  // namespace

TEST(AreaRecord, DefaultsEncodeToTheirOffsets) {
  std::vector<uint8_t> b = encode_record(init_area_record());
  ASSERT_EQ(b.size(), 1120u);
  EXPECT_EQ(text_at(b, 0, 4), "ADAT");
  EXPECT_EQ(le_at<uint16_t>(b, 0x004), 1120u);
  EXPECT_EQ(le_at<uint16_t>(b, 0x030), 1u);
  EXPECT_EQ(le_at<uint16_t>(b, 0x188), 11u);
  EXPECT_EQ(le_at<uint16_t>(b, 0x18C), 0xFFFFu);  // in memory; store_area writes 0
  EXPECT_EQ(le_at<uint16_t>(b, 0x31E), 11u);
  size_t nonzero = 0;
  for (uint8_t x : b) nonzero += x != 0;
  EXPECT_EQ(nonzero, 4u + 2 + 1 + 1 + 2 + 1);  // ADAT, 0x0460, 1, 11, 0xFFFF, 11
}

TEST(AreaRecord, EveryFieldLandsAtItsOffset) {
  AreaRecord r = init_area_record();
  r.area_key = 0x4142;
  set_field_text(r.name, "NAME", 9);
  r.msg_type = 2;
  set_field_text(r.msg_path, "C:\\Msg", 78);
  set_field_text(r.msg_name, "msgname", 39);
  set_field_text(r.msg_info, "msginfo", 78);
  set_field_text(r.msg_barricade, "mbar", 78);
  set_field_text(r.origin_text, "origin", 60);
  r.msg_priv = -2;
  r.origin_aka = 14;
  set_field_text(r.download_path, "dl", 78);
  set_field_text(r.upload_path, "ul", 78);
  set_field_text(r.file_barricade, "fbar", 78);
  set_field_text(r.file_list, "flist", 78);
  set_field_text(r.file_info, "finfo", 78);
  r.file_priv = 7;
  set_field_text(r.msg_menu_name, "Mmenu", 11);
  set_field_text(r.file_menu_name, "Fmenu", 11);
  r.class_attribs[0] = 0x1001;
  r.class_attribs[11] = 0x0820;
  r.msg_overrides[0] = {10, 0x80000001u, 'E', 0};
  r.msg_overrides[15] = {3, 2, 'Z', 0};
  r.file_overrides[0] = {4, 0x100, 'D', 0};
  r.file_overrides[15] = {5, 0, 'U', 0};
  r.msg_lock = 0x01020304;
  r.file_lock = 0x0A0B0C0D;
  r.renum_days = 30;
  r.renum_msgs = 200;

  std::vector<uint8_t> b = encode_record(r);
  ASSERT_EQ(b.size(), 0x460u);
  EXPECT_EQ(b[6], 0x42);  // second character first
  EXPECT_EQ(b[7], 0x41);
  EXPECT_EQ(text_at(b, 0x008, 40), "NAME");
  EXPECT_EQ(le_at<uint16_t>(b, 0x030), 2u);
  EXPECT_EQ(text_at(b, 0x032, 80), "C:\\Msg");
  EXPECT_EQ(text_at(b, 0x082, 40), "msgname");
  EXPECT_EQ(text_at(b, 0x0AA, 80), "msginfo");
  EXPECT_EQ(text_at(b, 0x0FA, 80), "mbar");
  EXPECT_EQ(text_at(b, 0x14A, 62), "origin");
  EXPECT_EQ(le_at<uint16_t>(b, 0x188), 0xFFFEu);
  EXPECT_EQ(le_at<uint16_t>(b, 0x18A), 0u);
  EXPECT_EQ(le_at<uint16_t>(b, 0x18C), 14u);
  EXPECT_EQ(text_at(b, 0x18E, 80), "dl");
  EXPECT_EQ(text_at(b, 0x1DE, 80), "ul");
  EXPECT_EQ(text_at(b, 0x22E, 80), "fbar");
  EXPECT_EQ(text_at(b, 0x27E, 80), "flist");
  EXPECT_EQ(text_at(b, 0x2CE, 80), "finfo");
  EXPECT_EQ(le_at<uint16_t>(b, 0x31E), 7u);
  EXPECT_EQ(text_at(b, 0x322, 13), "Mmenu");
  EXPECT_EQ(text_at(b, 0x32F, 13), "Fmenu");
  EXPECT_EQ(le_at<uint16_t>(b, 0x33C), 0x1001u);
  EXPECT_EQ(le_at<uint16_t>(b, 0x33C + 22), 0x0820u);
  EXPECT_EQ(le_at<uint16_t>(b, 0x354), 10u);
  EXPECT_EQ(le_at<uint32_t>(b, 0x356), 0x80000001u);
  EXPECT_EQ(b[0x35A], 'E');
  EXPECT_EQ(b[0x35B], 0);
  EXPECT_EQ(b[0x354 + 15 * 8 + 6], 'Z');
  EXPECT_EQ(le_at<uint16_t>(b, 0x3D4), 4u);
  EXPECT_EQ(le_at<uint32_t>(b, 0x3D6), 0x100u);
  EXPECT_EQ(b[0x3DA], 'D');
  EXPECT_EQ(b[0x3D4 + 15 * 8 + 6], 'U');
  EXPECT_EQ(le_at<uint32_t>(b, 0x454), 0x01020304u);
  EXPECT_EQ(le_at<uint32_t>(b, 0x458), 0x0A0B0C0Du);
  EXPECT_EQ(le_at<uint16_t>(b, 0x45C), 30u);
  EXPECT_EQ(le_at<uint16_t>(b, 0x45E), 200u);

  AreaRecord back = decode_record<AreaRecord>(b);
  EXPECT_EQ(encode_record(back), b);
}

TEST(AreaRecord, TextFieldsKeepTheirLimitAndAreZeroFilled) {
  AreaRecord r = init_area_record();
  set_field_text(r.msg_info, std::string(100, 'x'), AREA_TEXT_MAX);
  set_field_text(r.msg_info, "short", AREA_TEXT_MAX);
  std::vector<uint8_t> b = encode_record(r);
  EXPECT_EQ(text_at(b, 0x0AA, 80), "short");
  for (size_t i = 0x0AA + 5; i < 0x0FA; ++i) EXPECT_EQ(b[i], 0) << i;
  set_field_text(r.msg_info, std::string(100, 'x'), AREA_TEXT_MAX);
  EXPECT_EQ(field_text(r.msg_info).size(), 78u);
}

TEST(AreaRecord, AreaKeys) {
  struct Case {
    std::string_view name;
    uint16_t key;
  };
  const Case cases[] = {{"A", 0x3041}, {"AB", 0x4142}, {"A-B", 0x3041}, {"-A", 0x3030},
                        {"10", 0x3130}, {"7", 0x3037}, {"", 0x3030},    {"_X", 0x3030}};
  for (const Case& c : cases) EXPECT_EQ(area_key_of(c.name), c.key) << c.name;
}

TEST(AreaRecord, TableEntryAndIndexRecordLayouts) {
  AreaTableEntry e;
  e.record_offset = 0x11223344;
  set_field_text(e.name, "ABCDEFGHI", 9);
  std::vector<uint8_t> b = encode_record(e);
  ASSERT_EQ(b.size(), 14u);
  EXPECT_EQ(le_at<uint32_t>(b, 0), 0x11223344u);
  EXPECT_EQ(text_at(b, 4, 10), "ABCDEFGHI");
  EXPECT_EQ(b[13], 0);

  AreaIdxRecord x{0x5800, 2240, 0};
  b = encode_record(x);
  ASSERT_EQ(b.size(), 10u);
  EXPECT_EQ(b, (std::vector<uint8_t>{0x00, 0x58, 0xC0, 0x08, 0, 0, 0, 0, 0, 0}));
}
