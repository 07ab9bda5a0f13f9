// An area's statements come back from its record as the reference names them: the bits of
// an attribute word by the statement that gives them together (a read-only area as
// Read-Only, not as the two bits that make it), synonyms by their first name, and a class's
// own word behind its class word after what every class shares.
#include <gtest/gtest.h>

#include "board_round_trip.h"
#include "test_support.h"

namespace {

struct Case {
  std::string body;
  std::vector<std::string> lines;  // the definition's statements written back, in order
};

const Case CASES[] = {
    {"  Read\n", {"Read-Only"}},
    {"  Public Only\n  Private Only\n", {"Private Only"}},
    {"  Private Only\n  Read Only\n  Public And\n", {}},
    {"  Use Real\n  High\n", {"High Bit", "Use RealName"}},
    {"  Netmail Msg\\Net\n  Conf Msg\\Net\n", {"Conference Msg\\Net"}},
    {"  Public Only\n  Normal Read\n  Worthy Private And\n  Worthy Alias\n",
     {"Public Only", "Normal Read-Only", "Worthy Public And", "Worthy Alias"}},
    {"  Local Msg\\Loc\n  Normal EchoMail Msg\\Loc\n  Normal Anonymous\n",
     {"Local Msg\\Loc", "Normal EchoMail Msg\\Loc", "Normal Anonymous"}},
};

recover_test::BoardInputs board() {
  std::string ctl =
      "System\n  Path System C:\\Bbs\\\n  Path Language Lang\nend\n"
      "Equipment\nend\nMatrix\nend\n"
      "Session\n  Define Twit Time 5\n  Define Normal Time 30\n  Define Worthy Time 60\n"
      "  Area Data Area.Dat\n  Area Index Area.Idx\n  Menu Path Menus\n  First Menu MAIN\nend\n"
      "Language\n  Language English\nend\nColours\nend\n"
      "Menu MAIN\n  Goodbye Twit \"Bye\" \"G\"\nend\n";
  for (size_t i = 0; i < std::size(CASES); ++i)
    ctl += "Area A" + std::to_string(i) + "\n" + CASES[i].body + "end\n";
  return {{"board.ctl", ctl}, {"Bbs/Lang/English.LTF", std::string(58, '\0')}};
}

}  // namespace

TEST(AreaStatementsBack, AttributeWordsComeBackAsTheStatementsThatNameThem) {
  kelp_test::ScratchDir scratch;
  recover_test::RoundTrip t = recover_test::round_trip(scratch.path(), board(), {"-u"});
  EXPECT_EQ(t.failure(), "");
  for (size_t i = 0; i < std::size(CASES); ++i) {
    std::string expected = "Area A" + std::to_string(i) + "\n";
    for (const std::string& line : CASES[i].lines) expected += "  " + line + "\n";
    expected += "end\n";
    EXPECT_NE(t.recovered.find(expected), std::string::npos)
        << CASES[i].body << "\n" << t.recovered;
  }
}
