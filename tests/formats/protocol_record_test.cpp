// The byte layout of one protocol control file record.
#include "formats/protocol_record.h"

#include <gtest/gtest.h>

#include "core/text_ops.h"

TEST(ProtocolRecordLayout, FieldsSitAtTheirOffsets) {
  ProtocolRecord r;
  r.type_flags = 0x000B;
  copy_bounded(r.proto_name, "N");
  copy_bounded(r.proto_log_file, "L");
  copy_bounded(r.control_file, "C");
  copy_bounded(r.download_cmd, "D");
  copy_bounded(r.upload_cmd, "U");
  copy_bounded(r.download_string, "s");
  copy_bounded(r.upload_string, "t");
  copy_bounded(r.download_keyword, "k");
  copy_bounded(r.upload_keyword, "l");
  r.filename_word = 3;
  r.descript_word = -1;
  std::vector<uint8_t> bytes = encode_record(r);
  ASSERT_EQ(bytes.size(), 686u);
  std::vector<uint8_t> expected(686, 0);
  expected[0x000] = 0x0B;
  expected[0x002] = 'N';
  expected[0x02A] = 'L';
  expected[0x0A2] = 'C';
  expected[0x11A] = 'D';
  expected[0x192] = 'U';
  expected[0x20A] = 's';
  expected[0x232] = 't';
  expected[0x25A] = 'k';
  expected[0x282] = 'l';
  expected[0x2AA] = 3;
  expected[0x2AC] = 0xFF;
  expected[0x2AD] = 0xFF;
  EXPECT_EQ(bytes, expected);
}
