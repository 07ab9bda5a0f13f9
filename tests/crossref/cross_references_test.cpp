// The board's cross references: menus named but missing, menus nothing reaches, areas that
// share a message base or a key. They are notes under --check and --diagnostics only.
#include "crossref/cross_references.h"

#include <gtest/gtest.h>

#include "test_support.h"

using kelp_test::CapturedRun;
using kelp_test::run_in_process;
using kelp_test::ScratchDir;

namespace {

void write_board(const ScratchDir& dir) {
  dir.write("board.ctl",
            "system\n  path system C:\\Bbs\nend\nequipment\nend\nmatrix\nend\n"
            "session\n"
            "  First Menu  MAIN\n"
            "  Edit Menu   EDITOR\n"
            "  Menu Path   Menus\n"
            "  Area Data   Area.Dat\n"
            "  Area Index  Area.Idx\n"
            "end\n"
            "include menus.ctl\n"
            "area 1\n  Local Msg\\Local\n  MsgMenuName MSG\nend\n"
            "area 2\n  EchoMail msg\\local\\\nend\n"
            "area GENERAL\n  Local Msg\\General\nend\n"
            "area GENTOO\n  Local Msg\\Gentoo\n  FileMenuName NOFILES\nend\n");
  dir.write("menus.ctl",
            "Menu MAIN START\n"
            "  Display_Menu FIELS     Normal \"Files\" \"F\"\n"
            "  Display_Menu Handmade  Normal \"Doors\" \"D\"\n"
            "  Display_Menu main      Normal \"Again\" \"A\"\n"
            "end\n"
            "Menu MSG\n  Goodbye Twit \"Bye\"\nend\n"
            "Menu EDITOR\nend\n"
            "Menu OLD\n  Display_Menu GONE Normal \"Gone\"\nend\n"
            "Menu ISLAND\n  Display_Menu OLD Normal \"Old\"\nend\n");
  // A menu no Menu section defines but the menu path holds.
  dir.write("Bbs/Menus/HANDMADE.MNU", std::string(17, '\0'));
}

struct Finding {
  std::string file;
  int line;
  int column;
  std::string word;
  std::string text;
  bool operator==(const Finding&) const = default;
};

}  // namespace

TEST(CrossReferences, MissingUnreachableAndSharedAreFoundAtTheirStatements) {
  ScratchDir dir;
  write_board(dir);
  CapturedRun run;
  ASSERT_EQ(run_in_process(run, {"board", "-u", "-a", "-m", "--check"}), 0) << run.output;
  std::vector<Finding> found;
  for (const CrossReferenceFinding& f : find_cross_references(run.state))
    found.push_back({f.place.file_name, f.place.line, f.place.column, f.word, f.text});
  const std::vector<Finding> expected = {
      {"Menus.Ctl", 2, 16, "FIELS",
       "Display_Menu FIELS: no Menu section defines menu FIELS and there is no "
       "C:\\Bbs\\Menus\\FIELS.MNU"},
      {"Menus.Ctl", 12, 16, "GONE",
       "Display_Menu GONE: no Menu section defines menu GONE and there is no "
       "C:\\Bbs\\Menus\\GONE.MNU"},
      {"Board.Ctl", 28, 16, "Nofiles",
       "FileMenuName Nofiles of area GENTOO: no Menu section defines menu Nofiles and there is "
       "no C:\\Bbs\\Menus\\Nofiles.MNU"},
      {"Menus.Ctl", 11, 6, "OLD",
       "menu OLD cannot be reached: it is not the first menu MAIN, the edit menu or an area's "
       "menu, and no Display_Menu of a menu that can be reached names it"},
      {"Menus.Ctl", 14, 6, "ISLAND",
       "menu ISLAND cannot be reached: it is not the first menu MAIN, the edit menu or an "
       "area's menu, and no Display_Menu of a menu that can be reached names it"},
      {"Board.Ctl", 21, 12, "2",
       "area 2 has the message path C:\\Bbs\\Msg\\Local\\ of area 1 (Board.Ctl line 17)"},
      {"Board.Ctl", 26, 6, "GENTOO",
       "area GENTOO has the area key \"GE\" of area GENERAL (Board.Ctl line 23)"},
  };
  EXPECT_EQ(found.size(), expected.size());
  for (size_t i = 0; i < std::min(found.size(), expected.size()); ++i) {
    EXPECT_EQ(found[i], expected[i]) << i << ": " << found[i].file << " " << found[i].line
                                     << " " << found[i].column << " " << found[i].text;
  }
}

TEST(CrossReferences, NotesUnderCheckAndDiagnosticsOnly) {
  ScratchDir dir;
  write_board(dir);
  const std::string note =
      "\nNote: Menus.Ctl line 2: Display_Menu FIELS: no Menu section defines menu FIELS and "
      "there is no C:\\Bbs\\Menus\\FIELS.MNU\n";
  struct Case {
    std::vector<std::string> args;
    bool console_notes;
    bool diagnostics;
  };
  const Case cases[] = {
      {{"board", "-u", "-a", "-m"}, false, false},
      {{"board", "-u", "-a", "-m", "--check"}, true, false},
      {{"board", "-u", "-a", "-m", "--diagnostics"}, false, true},
      {{"board", "-u", "-a", "-m", "--check", "--diagnostics"}, true, true},
  };
  for (const Case& c : cases) {
    CapturedRun run;
    std::string diagnostics;
    run.state.diagnostics.write = [&](std::string_view text) { diagnostics.append(text); };
    run_in_process(run, c.args);
    EXPECT_EQ(run.output.find(note) != std::string::npos, c.console_notes) << c.args.back();
    EXPECT_EQ(run.output.find("Note: Board.Ctl line 26: area GENTOO") != std::string::npos,
              c.console_notes);
    EXPECT_EQ(diagnostics.find("menus.ctl:2: note: Display_Menu FIELS: no Menu section defines menu "
                               "FIELS and there is no C:\\Bbs\\Menus\\FIELS.MNU\n") !=
                  std::string::npos,
              c.diagnostics)
        << diagnostics;
  }
}
