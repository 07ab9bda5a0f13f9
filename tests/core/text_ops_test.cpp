// Proper-casing and the small in-place text operations of fixed-width records.
#include "core/text_ops.h"

#include <gtest/gtest.h>

#include <array>

#include "formats/record_layout.h"

// A letter is raised at the start or after anything that is not an ASCII letter or digit, so 2ND
// gives 2nd but o'neil gives O'Neil. The byte E9 passes unchanged and the letter after it is
// raised.
TEST(TextOps, ProperCase) {
  const std::pair<std::string, std::string> cases[] = {
      {"c:\\bbs\\msg.dat", "C:\\Bbs\\Msg.Dat"},
      {"HELLO WORLD", "Hello World"},
      {"2ND", "2nd"},
      {"1st floor\\menu", "1st Floor\\Menu"},
      {"", ""},
      {"o'neil\xe9x", "O'Neil\xe9X"}};
  for (const auto& [in, out] : cases) EXPECT_EQ(proper_cased(in), out) << in;
}

// Adding a character that is already last changes nothing, and empty text stays empty. The
// backslash of a drive's root is kept, since C: alone would mean something else.
TEST(TextOps, TrailingCharacters) {
  std::string empty;
  add_trailing_char(empty, '\\');
  EXPECT_EQ(empty, "");
  std::string path = "C:\\Bbs";
  add_trailing_char(path, '\\');
  EXPECT_EQ(path, "C:\\Bbs\\");
  add_trailing_char(path, '\\');
  EXPECT_EQ(path, "C:\\Bbs\\");
  drop_trailing_backslash(path);
  EXPECT_EQ(path, "C:\\Bbs");
  std::string root = "C:\\";
  drop_trailing_backslash(root);
  EXPECT_EQ(root, "C:\\");
  drop_trailing_char(path, 's');
  EXPECT_EQ(path, "C:\\Bb");
}

TEST(TextOps, CopyBoundedKeepsAZeroByte) {
  std::array<uint8_t, 40> field;
  // The filler shows that the rest of the field is zeroed and not left as it was.
  field.fill(0xEE);
  copy_bounded(field, std::string(50, 'x'));
  EXPECT_EQ(std::string(field.begin(), field.begin() + 39), std::string(39, 'x'));
  EXPECT_EQ(field[39], 0);
  field.fill(0xEE);
  copy_bounded(field, "hello");
  EXPECT_EQ(std::string(field.begin(), field.begin() + 5), "hello");
  for (size_t i = 5; i < 40; ++i) EXPECT_EQ(field[i], 0) << i;
}

TEST(TextOps, FindLastOf) {
  EXPECT_EQ(find_last_of("C:\\Bbs/Msg\\Area", "\\/"), 10u);
  EXPECT_EQ(find_last_of("Area", "\\/"), std::string_view::npos);
}
