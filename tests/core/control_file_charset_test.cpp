// A control file's text in the board's character set: which files are taken as UTF-8, what
// each character becomes, and where the characters that cannot be stored are reported.
#include <gtest/gtest.h>

#include "core/control_file_charset.h"

namespace {

struct Case {
  const char* name;
  std::string in;
  CtlCharset charset;
  std::string out;
  bool from_utf8;
};

}  // namespace

TEST(ControlFileCharset, TextsInTheBoardsCharacterSet) {
  const Case cases[] = {
      {"ascii", "Name Kelp BBS\n", CtlCharset::auto_detect, "Name Kelp BBS\n", false},
      {"western letters", "Caf\u00e9 M\u00fcller \u00c7\u00e0\u00e2\u00e8\u00ea\u00eb\u00ee"
                          "\u00ef\u00f4\u00f9\u00fb\u00ff\u00c4\u00d6\u00dc\u00df\u00f1\u00d1"
                          "\u00bf\u00a1\u00c6\u00e6\u00c5\u00e5\u00e1\u00ed\u00f3\u00fa\u00a3",
       CtlCharset::auto_detect,
       "Caf\x82 M\x81ller \x80\x85\x83\x8A\x88\x89\x8C\x8B\x93\x97\x96\x98\x8E\x99\x9A\xE1\xA4"
       "\xA5\xA8\xAD\x92\x91\x8F\x86\xA0\xA1\xA2\xA3\x9C",
       true},
      {"box drawing", "\u250c\u2500\u2510\u2502\u2514\u2518\u2554\u2550\u2557\u2591\u2588",
       CtlCharset::auto_detect, "\xDA\xC4\xBF\xB3\xC0\xD9\xC9\xCD\xBB\xB0\xDB", true},
      {"no place in code page 437", "5 \u20ac\n", CtlCharset::auto_detect, "5 ?\n", true},
      // A screen glyph of a control byte would change the file's lines and words.
      {"control glyph", "\u263a\u25d9", CtlCharset::auto_detect, "??", true},
      {"byte order mark", "\xEF\xBB\xBFSystem\n", CtlCharset::auto_detect, "System\n", true},
      {"code page 437 file", "Caf\x82 \xC4\xC4", CtlCharset::auto_detect, "Caf\x82 \xC4\xC4",
       false},
      {"latin-1 file", "Caf\xE9", CtlCharset::auto_detect, "Caf\xE9", false},
      {"forced code page 437", "Caf\u00e9", CtlCharset::cp437, "Caf\u00e9", false},
      {"forced utf-8, not utf-8", "Caf\xE9!", CtlCharset::utf8, "Caf?!", true},
      {"overlong and surrogate", "\xC0\xAF\xED\xA0\x80", CtlCharset::utf8, "?????", true},
  };
  for (const Case& c : cases) {
    BoardText t = to_board_text(c.in, c.charset);
    EXPECT_EQ(t.text, c.out) << c.name;
    EXPECT_EQ(t.from_utf8, c.from_utf8) << c.name;
  }
}

TEST(ControlFileCharset, LostCharactersAreNamedWithTheLineTheReaderCounts) {
  // A line of 300 characters is two lines to the reader: the euro after it is on line 4.
  std::string text = "One\n" + std::string(300, 'x') + "\n\u20ac \u00e9 \xE2\x82\n";
  BoardText t = to_board_text(text, CtlCharset::auto_detect);
  ASSERT_FALSE(t.from_utf8);  // the cut sequence makes it no UTF-8 file
  t = to_board_text(text, CtlCharset::utf8);
  ASSERT_EQ(t.unstorable.size(), 3u);
  EXPECT_EQ(t.unstorable[0].line, 4);
  EXPECT_EQ(t.unstorable[0].c, U'\u20ac');
  EXPECT_FALSE(t.unstorable[0].byte);
  EXPECT_EQ(t.unstorable[1].byte, 0xE2);
  EXPECT_EQ(t.unstorable[2].byte, 0x82);
  EXPECT_EQ(t.text.substr(305), "? \x82 ??\n");
}

TEST(ControlFileCharset, Setting) {
  EXPECT_EQ(parse_ctl_charset(""), CtlCharset::auto_detect);
  EXPECT_EQ(parse_ctl_charset("Auto"), CtlCharset::auto_detect);
  EXPECT_EQ(parse_ctl_charset("UTF-8"), CtlCharset::utf8);
  EXPECT_EQ(parse_ctl_charset("utf8"), CtlCharset::utf8);
  EXPECT_EQ(parse_ctl_charset("cp437"), CtlCharset::cp437);
  EXPECT_EQ(parse_ctl_charset("latin1"), std::nullopt);
}
