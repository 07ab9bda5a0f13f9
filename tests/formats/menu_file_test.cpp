// The byte layout of the menu file's header and option records.
#include "formats/menu_file.h"

#include <gtest/gtest.h>

TEST(MenuFileLayout, HeaderFieldsSitAtTheirOffsets) {
  MenuFileHeader h;
  h.header_type = 0x0102;
  h.option_count = 0x0304;
  h.menu_length = 0x0506;
  h.menu_colour = -1;
  h.title = 0x0708;
  h.header_file = 0x090A;
  h.menu_file = 0x0B0C;
  h.file_levels = 0x0D;
  h.header_flags = 0x0E;
  std::vector<uint8_t> expected = {0x02, 0x01, 0x04, 0x03, 0x06, 0x05, 0xFF, 0xFF,
                                   0x08, 0x07, 0x0A, 0x09, 0x0C, 0x0B, 0x0D, 0x0E};
  EXPECT_EQ(encode_record(h), expected);
  MenuFileHeader back = decode_record<MenuFileHeader>(expected);
  EXPECT_EQ(back.menu_colour, -1);
  EXPECT_EQ(back.menu_file, 0x0B0C);
}

TEST(MenuFileLayout, OptionFieldsSitAtTheirOffsets) {
  MenuOption o;
  o.command = 101;
  o.priv = -2;
  o.lock = 0x80000001;
  o.flags = 0x0109;
  o.description = 0x1234;
  o.second_text = 0x0056;
  o.argument = 0x0078;
  std::vector<uint8_t> expected = {101,  0,    0xFE, 0xFF, 0x01, 0,    0, 0x80, 0x09,
                                   0x01, 0x34, 0x12, 0x56, 0,    0x78, 0, 0x0F};
  expected.resize(MenuOption::SIZE, 0);
  EXPECT_EQ(encode_record(o), expected);
}
