// The header of a new Plexa base, byte for byte.
#include <gtest/gtest.h>

#include "formats/plexa_header.h"

TEST(PlexaHeader, NewBaseHeaderBytes) {
  PlexaBaseHeader h = new_plexa_header("C:\\Bbs\\Msg\\Chat");
  h.msg_limit = 200;
  h.keep_days = 30;
  std::vector<uint8_t> b = encode_record(h);
  ASSERT_EQ(b.size(), 256u);
  std::vector<uint8_t> want(256, 0);
  want[0x00] = 0x00;
  want[0x01] = 0x01;  // header size 256
  want[0x14] = 1;     // next unique id
  std::string name = "C:\\Bbs\\Msg\\Chat";
  std::copy(name.begin(), name.end(), want.begin() + 0x18);
  want[0x79] = 0x01;  // end offset 256
  want[0x7C] = 200;
  want[0x80] = 30;
  want[0x82] = 28;  // frame header size
  EXPECT_EQ(b, want);
  EXPECT_EQ(encode_record(decode_record<PlexaBaseHeader>(b)), b);
}
