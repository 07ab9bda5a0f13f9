// Menu definitions compiled into .MNU files: the records, the string area, the statements,
// the names the files get, and the fatal checks.
#include <gtest/gtest.h>

#include <filesystem>

#include "formats/menu_file.h"
#include "section_harness.h"

using kelp_test::SectionHarness;

namespace {

struct MenuFile {
  MenuFileHeader header;
  std::vector<MenuOption> options;
  std::string strings;

  std::string text(uint16_t offset) const { return std::string(strings.c_str() + offset); }
};

MenuFile read_menu(const std::vector<uint8_t>& bytes) {
  MenuFile m;
  m.header = decode_record<MenuFileHeader>(bytes);
  size_t pos = MenuFileHeader::SIZE;
  for (int i = 0; i < m.header.option_count; ++i, pos += MenuOption::SIZE)
    m.options.push_back(decode_record<MenuOption>(std::span(bytes).subspan(pos)));
  m.strings.assign(bytes.begin() + static_cast<ptrdiff_t>(pos), bytes.end());
  return m;
}

struct MenuHarness : SectionHarness {
  int compile(const std::string& text, std::string_view names = "MAIN") {
    return parse(parse_menu_section, text, names);
  }
  MenuFile menu(const std::string& file = "MAIN.MNU") { return read_menu(dir.read_bytes(file)); }
};

std::vector<uint8_t> bytes_of(std::string_view s) {
  return {s.begin(), s.end()};
}

}  // namespace

TEST(MenuSection, SmallMenuByteForByte) {
  MenuHarness h;
  ASSERT_EQ(h.compile("Title Main\n"
                      "Display_Menu MSG Normal/1A \"Messages\" \"M\"\n"
                      "end\n"),
            0);
  std::vector<uint8_t> expected = {
      0,    0, 1, 0, 0,    0,    0xFF, 0xFF, 1, 0, 0,  0, 0,  0, 0, 0,  // header
      101,  0, 2, 0, 0x01, 0x01, 0,    0,    0, 0, 10, 0, 19, 0, 6, 0,  // option
      0x0F, 0, 0, 0, 0,    0,    0,    0,    0, 0};
  std::vector<uint8_t> strings = bytes_of(std::string_view("\0Main\0MSG\0Messages\0M\0", 21));
  expected.insert(expected.end(), strings.begin(), strings.end());
  EXPECT_EQ(h.dir.read_bytes("MAIN.MNU"), expected);
  EXPECT_EQ(h.run.output, "");
  EXPECT_EQ(h.state.ctl_line_number, 5);  // the line after "end"
}

TEST(MenuSection, SizesOfTheSmallestMenus) {
  MenuHarness h;
  ASSERT_EQ(h.compile("end\n"), 0);
  EXPECT_EQ(h.dir.read_bytes("MAIN.MNU"),
            std::vector<uint8_t>({0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  ASSERT_EQ(h.compile("Goodbye Normal \"Bye\"\n"), 0);  // the end of the file ends it too
  EXPECT_EQ(h.dir.read_bytes("MAIN.MNU").size(), 47u);
  MenuFile m = h.menu();
  ASSERT_EQ(m.options.size(), 1u);
  EXPECT_EQ(m.options[0].command, 301);
  EXPECT_EQ(m.options[0].description, 1);
  EXPECT_EQ(m.options[0].argument, 0);
  EXPECT_EQ(m.options[0].second_text, 0);
  EXPECT_EQ(m.text(1), "Bye");
}

TEST(MenuSection, OptionArgumentsAndTexts) {
  const std::string options =
      "Display_File Misc\\Welcome Normal \"Welcome\"\n"
      "Xtern_Dos door.bat Sysop/X \"A door with a rather long name\"\n"
      "Goodbye twit Bye now\n"
      "Goodbye twit \"Bye\"    \"G\" ignored\n";
  MenuHarness h;
  ASSERT_EQ(h.compile(options + "Display_Menu\n"), 1);  // no privilege word
  EXPECT_EQ(h.run.output, "\a\nInvalid priv level `' on line 6 of CTL file!\n");
  ASSERT_EQ(h.compile(options + "Display_Menu x twit\n"), 0);
  MenuFile m = h.menu();
  ASSERT_EQ(m.options.size(), 5u);
  EXPECT_EQ(m.text(m.options[0].argument), "C:\\Bbs\\Misc\\Welcome");
  EXPECT_EQ(m.text(m.options[1].argument), "door.bat");  // only display_file is qualified
  EXPECT_EQ(m.text(m.options[1].description), "A door with a rath");
  EXPECT_EQ(m.options[1].priv, 10);
  EXPECT_EQ(m.options[1].lock, 0x80000000u);
  EXPECT_EQ(m.text(m.options[2].description), "Bye now");
  EXPECT_EQ(m.options[2].priv, -2);
  EXPECT_EQ(m.text(m.options[3].description), "Bye");
  EXPECT_EQ(m.text(m.options[3].second_text), "G");
  EXPECT_EQ(m.options[4].argument, m.options[3].second_text + 2);  // texts are never shared
  EXPECT_EQ(m.text(m.options[4].description), "");
  EXPECT_NE(m.options[4].description, 0);
}

TEST(MenuSection, ModifiersSetFlagsAndAreaKinds) {
  struct Case {
    const char* modifiers;
    uint16_t flags;
    uint8_t area_types;
  };
  const Case cases[] = {
      {"", 0, 0x0F},
      {"nodsp local", 0x0001, 0x01},
      {"CTL", 0x0002, 0x0F},
      {"NoCls", 0x0004, 0x0F},
      {"then", 0x0009, 0x0F},
      {"else", 0x0011, 0x0F},
      {"stay", 0x0100, 0x0F},
      {"usrlocal usrremote", 0x0060, 0x0F},
      {"reread", 0x0080, 0x0F},
      {"local echo", 0, 0x05},
      {"matrix conf", 0, 0x0A},
      {"conf conf then nodsp", 0x0009, 0x08},
  };
  for (const Case& c : cases) {
    MenuHarness h;
    ASSERT_EQ(h.compile(std::string(c.modifiers) + " Goodbye Twit \"x\"\n"), 0) << c.modifiers;
    MenuFile m = h.menu();
    ASSERT_EQ(m.options.size(), 1u);
    EXPECT_EQ(m.options[0].flags, c.flags) << c.modifiers;
    EXPECT_EQ(m.options[0].area_types, c.area_types) << c.modifiers;
    EXPECT_EQ(h.run.output, "") << c.modifiers;
  }
}

TEST(MenuSection, ModifiersWithoutAVerbCarryToTheNextOption) {
  MenuHarness h;
  ASSERT_EQ(h.compile("nodsp echo\n"
                      "nocls Title Over all\n"
                      "stay bogus Goodbye Twit\n"
                      "Goodbye Twit\n"
                      "Goodbye Twit\n"),
            0);
  MenuFile m = h.menu();
  ASSERT_EQ(m.options.size(), 2u);
  EXPECT_EQ(m.options[0].flags, 0x0105);
  EXPECT_EQ(m.options[0].area_types, 0x04);
  EXPECT_EQ(m.options[1].flags, 0);  // reset once an option is written
  EXPECT_EQ(m.options[1].area_types, 0x0F);
  EXPECT_EQ(m.text(m.header.title), "Title Over all");  // words counted from the line start
  EXPECT_EQ(h.run.output, "\n\aUnknown statement in line 4 of `Test.Ctl':  `bogus'?\n");
}

TEST(MenuSection, StatementsSetTheHeader) {
  struct Case {
    const char* lines;
    uint16_t header_type;
    uint8_t header_flags;
    uint8_t file_levels;
    int16_t menu_length;
    int16_t menu_colour;
    const char* warning;  // the unknown word, or ""
  };
  const Case cases[] = {
      {"menuheader none", 0, 0, 0, 0, -1, ""},
      {"MenuHeader Message", 1, 0, 0, 0, -1, ""},
      {"menuheader file", 2, 0, 0, 0, -1, ""},
      {"menuheader change", 3, 0, 0, 0, -1, ""},
      {"menuheader CHAT", 4, 0, 0, 0, -1, ""},
      {"menuheader files", 0, 0, 0, 0, -1, "files"},
      {"silentmenuheader file", 2, 1, 0, 0, -1, ""},
      {"silentmenuheader bogus", 0, 1, 0, 0, -1, "bogus"},
      {"menufile Welcome", 0, 0, 0x0F, 0, -1, ""},
      {"Menufile Welcome Novice Expert", 0, 0, 0x05, 0, -1, ""},
      {"menufile Welcome regular\nmenufile Other hotflash", 0, 0, 0x0A, 0, -1, ""},
      {"menufile Welcome novice bogus", 0, 0, 0x01, 0, -1, "bogus"},
      {"headerfile Head", 0, 0, 0xF0, 0, -1, ""},
      {"headerfile Head expert\nmenufile Welcome", 0, 0, 0x4F, 0, -1, ""},
      {"headerfile Head novice bogus", 0, 0, 0x10, 0, -1, "headerfile"},
      {"menulength 24 lines", 0, 0, 0, 24, -1, ""},
      {"menucolour -3", 0, 0, 0, 0, -3, ""},
      {"menucolour x", 0, 0, 0, 0, 0, ""},
      {"app anything at all\napplication", 0, 0, 0, 0, -1, ""},
  };
  for (const Case& c : cases) {
    MenuHarness h;
    ASSERT_EQ(h.compile(std::string(c.lines) + "\nend\n"), 0) << c.lines;
    MenuFileHeader hd = h.menu().header;
    EXPECT_EQ(hd.header_type, c.header_type) << c.lines;
    EXPECT_EQ(hd.header_flags, c.header_flags) << c.lines;
    EXPECT_EQ(hd.file_levels, c.file_levels) << c.lines;
    EXPECT_EQ(hd.menu_length, c.menu_length) << c.lines;
    EXPECT_EQ(hd.menu_colour, c.menu_colour) << c.lines;
    std::string warning = *c.warning ? "\n\aUnknown statement in line 2 of `Test.Ctl':  `" +
                                           std::string(c.warning) + "'?\n"
                                     : "";
    EXPECT_EQ(h.run.output, warning) << c.lines;
  }
}

TEST(MenuSection, DisplayFileNamesAreQualified) {
  MenuHarness h;
  ASSERT_EQ(h.compile("menufile Welcome\nheaderfile D:\\Head\ntitle  The  Main Menu  \n"), 0);
  MenuFile m = h.menu();
  EXPECT_EQ(m.text(m.header.menu_file), "C:\\Bbs\\Welcome");
  EXPECT_EQ(m.text(m.header.header_file), "D:\\Head");
  EXPECT_EQ(m.text(m.header.title), "The  Main Menu  ");
}

TEST(MenuSection, FurtherNamesGetIdenticalCopies) {
  MenuHarness h;
  h.dir.write("MAIN3.MNU", "old");
  ASSERT_EQ(h.compile("Goodbye Normal \"Bye\"\n", "MAIN MAIN2\tmain3  "), 0);
  std::vector<uint8_t> first = h.dir.read_bytes("MAIN.MNU");
  EXPECT_EQ(first.size(), 47u);
  EXPECT_EQ(h.dir.read_bytes("MAIN2.MNU"), first);
  EXPECT_EQ(h.dir.read_bytes("MAIN3.MNU"), first);  // the existing entry, whatever its case
  EXPECT_FALSE(h.dir.exists("main3.MNU"));
  auto time_of = [&](const char* name) {
    return std::filesystem::last_write_time(h.dir.path() / name);
  };
  EXPECT_EQ(time_of("MAIN2.MNU"), time_of("MAIN.MNU"));
  EXPECT_EQ(time_of("MAIN3.MNU"), time_of("MAIN.MNU"));
}

TEST(MenuSection, CopyOntoItselfOrIntoNowhere) {
  MenuHarness h;
  ASSERT_EQ(h.compile("Goodbye Normal \"Bye\"\n", "MAIN main Missing\\DIR\\X"), 0);
  EXPECT_EQ(h.dir.read_bytes("MAIN.MNU").size(), 47u);
  // A copy that cannot be made is skipped, and said so.
  EXPECT_EQ(h.run.output, "\n\aWarning!  Can't write menu copy `Missing\\DIR\\X.MNU'!\n" +
                              kelp_test::host_note("Missing\\DIR\\X.MNU", "Missing/DIR/X.MNU"));
  EXPECT_TRUE(h.state.outputs.skipped);
}

TEST(MenuSection, MenuPathGoesInFrontOfPlainNames) {
  MenuHarness h;
  h.dir.write("Bbs/Menu/.keep", "");
  h.state.prm.menu_path = heap_add_dir(h.state, "Menu");
  ASSERT_EQ(h.compile("end\n", "MAIN C:\\Other.X \\Bbs\\Third"), 0);
  EXPECT_TRUE(h.dir.exists("Bbs/Menu/MAIN.MNU"));
  EXPECT_TRUE(h.dir.exists("Other.X.MNU"));
  EXPECT_TRUE(h.dir.exists("Bbs/Third.MNU"));
  EXPECT_FALSE(h.dir.exists("MAIN.MNU"));
}

TEST(MenuSection, StringAreaBound) {
  // The area holds 8192 bytes: its leading NUL and each text with its NUL. Lines are at most
  // 254 characters, so the filler is 33 titles of 240 characters (7954 bytes in all).
  std::string filler;
  for (int i = 0; i < 33; ++i) filler += "title " + std::string(240, 'a') + "\n";
  const std::string bye = "Goodbye Normal \"Bye\"\n";

  MenuHarness h;  // 8188 bytes used, and "Bye" fills the area exactly
  ASSERT_EQ(h.compile(filler + "title " + std::string(233, 'b') + "\n" + bye), 0);
  EXPECT_EQ(h.dir.read_bytes("MAIN.MNU").size(), 16u + 26u + 8192u);

  MenuHarness full;  // one byte more
  full.dir.write("MAIN.MNU", "old menu");
  ASSERT_EQ(full.compile(filler + "title " + std::string(234, 'b') + "\n" + bye), 1);
  EXPECT_EQ(full.run.output, "Error!  Menu file too big (option 'Bye')\n");
  EXPECT_EQ(full.dir.read("MAIN.MNU"), "old menu");  // the older file stays whole
}

TEST(MenuSection, FatalChecksBeforeAnythingIsWritten) {
  {
    MenuHarness h;
    h.state.ctl_line_number = 7;
    EXPECT_EQ(h.compile("end\n", ""), 1);
    EXPECT_EQ(h.run.output, "\n\aInvalid menu statement in line 7 of CTL file!\n");
  }
  for (bool SectionsSeen::*flag : {&SectionsSeen::seen_system, &SectionsSeen::seen_equipment,
                                   &SectionsSeen::seen_matrix, &SectionsSeen::seen_session}) {
    for (bool make_menus : {true, false}) {
      MenuHarness h;
      h.state.seen.*flag = false;
      h.state.options.make_menus = make_menus;
      EXPECT_EQ(h.compile("end\n"), 1);
      EXPECT_EQ(h.run.output,
                "\n\n\aError!  All menu statements must come AFTER the System,\n"
                "Equipment, Matrix, and Session sections!  (Maybe MENUS.CTL\n"
                "was included in the wrong spot?)\n");
      EXPECT_FALSE(h.dir.exists("MAIN.MNU"));
    }
  }
  {
    MenuHarness h;
    EXPECT_EQ(h.compile("end\n", "Nowhere\\MAIN"), 1);
    EXPECT_EQ(h.run.output, "\n\aError opening `Nowhere\\MAIN.MNU' for write!\n" +
                                kelp_test::host_note("Nowhere\\MAIN.MNU", "Nowhere/MAIN.MNU"));
  }
  {
    MenuHarness h;
    h.state.options.make_menus = false;
    EXPECT_EQ(h.compile("end\n", ""), 1);  // the name test holds without -m too
  }
}

TEST(MenuSection, WithoutMenusTheDefinitionIsReadSilently) {
  MenuHarness h;
  h.state.options.make_menus = false;
  ASSERT_EQ(h.compile("bogus words\nGoodbye Nobody\nnodsp end\nmenuheader x\nEND\nafter\n"), 0);
  EXPECT_EQ(h.run.output, "");
  EXPECT_FALSE(h.dir.exists("MAIN.MNU"));
  EXPECT_EQ(h.state.ctl_line_number, 7);
}

TEST(MenuSection, EndAfterModifiersEndsTheDefinition) {
  MenuHarness h;
  ControlFile file{"Goodbye Twit\nnodsp end\nGoodbye Twit\n", 0};
  parse_menu_section(h.state, file, "MAIN");
  kelp_test::commit_held(h.state);
  EXPECT_EQ(h.menu().options.size(), 1u);
  EXPECT_EQ(h.state.ctl_line_number, 4);
}
