// Menus in whole compiles: after the sections they need, with the menu path of the Session
// section, under the output switches, and the fatal paths as the built program ends them.
#include <gtest/gtest.h>

#include "params/prm_test_support.h"
#include "test_support.h"

using namespace kelp_test;

namespace {

// Area generation is on without a switch, and the area index needs a name.
const std::string AREA_FILES = "area data Area.Dat\narea index Area.Idx\n";

std::string sections_before_menus(const ScratchDir& dir, const std::string& session = "") {
  dir.write("Bbs/Menus/.keep", "");
  return required_sections(dir) + section("matrix", "") +
         section("session", "menu path Menus\n" + AREA_FILES + session);
}

}  // namespace

TEST(MenuCompile, MenusGoIntoTheMenuPath) {
  ScratchDir dir;
  std::string ctl = sections_before_menus(dir) +
                    "menu  MAIN  START  \n"
                    "  title Main Menu\n"
                    "  display_menu MESSAGE normal \"Messages\" \"M\"\n"
                    "  goodbye twit \"Goodbye\" \"G\"\n"
                    "end\n"
                    "Menu Message\n"
                    "  menuheader message\n"
                    "  msg_reply normal \"Reply\"\n"
                    "end\n";
  Compiled r = compile(ctl, {});
  ASSERT_EQ(r.exit_code, 0) << r.output;
  EXPECT_NE(r.output.find("\nCompiling Menu:    MAIN  START  "), std::string::npos);
  std::vector<uint8_t> main_menu = dir.read_bytes("Bbs/Menus/MAIN.MNU");
  EXPECT_EQ(main_menu.size(), 16u + 2 * 26u + 1 + 10 + 8 + 9 + 2 + 8 + 2);
  EXPECT_EQ(dir.read_bytes("Bbs/Menus/START.MNU"), main_menu);
  EXPECT_EQ(dir.read_bytes("Bbs/Menus/Message.MNU").size(), 16u + 26u + 1 + 6);
}

TEST(MenuCompile, SwitchesDecideWhetherMenusAreWritten) {
  ScratchDir dir;
  std::string ctl = sections_before_menus(dir) + "menu MAIN\n  goodbye nobody\nend\n";
  for (const char* sw : {"-p", "-a"}) {
    Compiled r = compile(ctl, {sw, "-u"});
    EXPECT_EQ(r.exit_code, 0) << r.output;
    EXPECT_FALSE(dir.exists("Bbs/Menus/MAIN.MNU")) << sw;
    EXPECT_EQ(r.output.find("Invalid priv"), std::string::npos) << sw;
  }
  Compiled r = compile(ctl, {"-m", "-u"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.output.find("\a\nInvalid priv level `nobody' on line "), std::string::npos);
}

TEST(MenuCompile, FatalPathsEndTheProgramWithExitCode1) {
  struct Case {
    std::string ctl;
    std::string message;
  };
  ScratchDir dir;
  const std::string before = sections_before_menus(dir);
  const Case cases[] = {
      {"menu MAIN\nend\n" + before,
       "\n\n\aError!  All menu statements must come AFTER the System,\n"
       "Equipment, Matrix, and Session sections!  (Maybe MENUS.CTL\n"
       "was included in the wrong spot?)\n"},
      {"\n\nmenu\nend\n", "\n\aInvalid menu statement in line 3 of CTL file!\n"},
      {before + "menu MAIN\n goodbye normal/Z\nend\n", "Invalid lock `Z' on line "},
      {before + "menu Nowhere\\MAIN\nend\n", "\n\aError opening `Nowhere\\MAIN.MNU' for write!\n"},
  };
  for (const Case& c : cases) {
    dir.write("board.Ctl", c.ctl);
    ProcessResult r = run_program(KELP_BINARY, {"board", "-u"});
    EXPECT_EQ(r.exit_code, 1) << c.ctl;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("Done!"), std::string::npos);
  }
}
