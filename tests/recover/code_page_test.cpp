// The board's texts come back in UTF-8, or with --raw as the code page 437 bytes it stores,
// whichever character set its control file was written in; either compiles into the same
// bytes, and a --raw file whose bytes happen to form UTF-8 is still read as code page 437.
#include <gtest/gtest.h>

#include "board_round_trip.h"
#include "test_support.h"

namespace {

constexpr std::string_view GUARD = "% The texts of this file are in code page 437 (\xFE).\n";

recover_test::BoardInputs board(bool with_utf8_menus) {
  return {
      // Written in a DOS editor: the sysop's name is the two bytes C3 A9 ("├⌐"), which are
      // also the UTF-8 of "é"; the comment's 0xFE keeps the file code page 437.
      {"board.ctl",
       "% \xFE\nSystem\n  Path System C:\\Bbs\\\n  Path Language Lang\n  Sysop \xC3\xA9\nend\n"
       "Equipment\nend\nMatrix\nend\n"
       "Session\n  Area Data Area.Dat\n  Area Index Area.Idx\n  Menu Path Menus\n"
       "  First Menu MAIN\nend\n"
       "Language\n  Language English\nend\nColours\nend\ninclude menus.ctl\n"},
      // Written in UTF-8 (ü), stored as code page 437 (0x81); or in plain ASCII.
      {"menus.ctl", with_utf8_menus
                        ? "Menu MAIN\n  Title Menü\n  Goodbye Twit \"Tschüs\" \"G\"\nend\n"
                        : "Menu MAIN\n  Goodbye Twit \"Bye\" \"G\"\nend\n"},
      {"Bbs/Lang/English.LTF", std::string(58, '\0')},
  };
}

}  // namespace

TEST(CodePageRoundTrip, StoredBytesComeBackAsTheyAre) {
  for (bool utf8_menus : {true, false}) {
    SCOPED_TRACE(utf8_menus ? "with a UTF-8 include" : "only bytes that form UTF-8");
    kelp_test::ScratchDir scratch;
    recover_test::RoundTrip t =
        recover_test::round_trip(scratch.path(), board(utf8_menus), {"-u"}, true);
    EXPECT_EQ(t.failure(), "");
    EXPECT_NE(t.recovered.find("Sysop \xC3\xA9\n"), std::string::npos);
    // 0x81 is no UTF-8, so the file needs no mark; without it, C3 A9 alone would read as "é".
    EXPECT_EQ(t.recovered.rfind(GUARD, 0) == 0, !utf8_menus);
    if (utf8_menus) {
      EXPECT_NE(t.recovered.find("Title Men\x81\n"), std::string::npos);
    }
  }
}

TEST(CodePageRoundTrip, TextsAboveAsciiComeBackInUtf8) {
  for (bool utf8_menus : {true, false}) {
    SCOPED_TRACE(utf8_menus ? "with a UTF-8 include" : "only bytes that form UTF-8");
    kelp_test::ScratchDir scratch;
    recover_test::RoundTrip t = recover_test::round_trip(scratch.path(), board(utf8_menus), {"-u"});
    EXPECT_EQ(t.failure(), "");
    // C3 A9 are the board's "├⌐", and 0x81 its "ü".
    EXPECT_NE(t.recovered.find("Sysop \u251C\u2310\n"), std::string::npos) << t.recovered;
    EXPECT_EQ(t.recovered.find(GUARD), std::string::npos);
    if (utf8_menus) {
      EXPECT_NE(t.recovered.find("Title Men\u00FC\n"), std::string::npos);
    }
  }
}
