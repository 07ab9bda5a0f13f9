// Control files written in UTF-8 and in code page 437, compiled by the built program and read
// back with kelpdump: the board gets the same bytes either way, and sees them as the sysop
// wrote them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "formats/area_record.h"
#include "formats/record_layout.h"
#include "test_support.h"

using namespace kelp_test;

namespace {

// One text of the board, as a UTF-8 editor and as a DOS editor write it.
struct Text {
  std::string utf8;
  std::string cp437;
};

const Text SYSTEM_NAME{"Caf\u00e9 M\u00fcller BBS", "Caf\x82 M\x81ller BBS"};
const Text SYSOP{"J\u00fcrgen Wei\u00df", "J\x81rgen Wei\xE1"};
const Text MENU_TITLE{"\u250c\u2500 Hauptmen\u00fc \u2500\u2510", "\xDA\xC4 Hauptmen\x81 \xC4\xBF"};
const Text WESTERN{"\u00c7a va, \u00d1and\u00fa, \u00c5se, \u00e6\u00f8re, na\u00efve \u00bfqu\u00e9?",
                   "\x80" "a va, \xA5" "and\xA3, \x8Fse, \x91?re, na\x8Bve \xA8qu\x82?"};
// The euro has no place in code page 437: a DOS editor could only have written `?`.
const Text EURO{"Preis 5 \u20ac", "Preis 5 ?"};
const Text CAPITAL_A_UMLAUT{"\u00c4", "\x8E"};
const Text SMALL_E_ACUTE{"\u00e9", "\x82"};
const Text UNKNOWN_WORD{"Gr\u00f6\u00dfe", "Gr\x94\xE1" "e"};

std::string repeat(const std::string& s, size_t n) {
  std::string out;
  for (size_t i = 0; i < n; ++i) out += s;
  return out;
}

// The main control file in one encoding; it includes areas.ctl, always in code page 437.
std::string main_file(bool utf8) {
  auto t = [utf8](const Text& text) { return utf8 ? text.utf8 : text.cp437; };
  return "System\n"
         "  Name " + t(SYSTEM_NAME) + "\n"
         "  Sysop " + t(SYSOP) + "\n"
         "  Path System C:\\Bbs\\\n"
         "  Path Language Lang\n"
         "end\n"
         "Equipment\nend\n"
         "Matrix\n  Address 1:2/3\nend\n"
         "Session\n  Area Data Area.Dat\n  Area Index Area.Idx\n  Menu Path Menus\nend\n"
         "Language\n  Language English\nend\n"
         "Colours\nend\n"
         "include areas.ctl\n"
         "Area 2\n"
         // 39 characters of a name are 39 board bytes, not 39 bytes of UTF-8.
         "  MsgName " + repeat(t(CAPITAL_A_UMLAUT), 45) + "\n"
         // 254 board characters are one line; the three after them are a line of their own.
         "  MsgInfo " + repeat(t(SMALL_E_ACUTE), 244) + repeat(t(CAPITAL_A_UMLAUT), 3) + "\n"
         "  Local Msg\\Two\n"
         "end\n"
         "Menu MAIN\n"
         "  Title " + t(MENU_TITLE) + "\n"
         "  Goodbye Twit \"" + t(EURO) + "\" \"G\"\n"
         "end\n" +
         t(UNKNOWN_WORD) + "\n";
}

const std::string AREAS_FILE = "Area 1\n  MsgInfo " + WESTERN.cp437 + "\n  Local Msg\\One\nend\n" +
                               UNKNOWN_WORD.cp437 + "\n";

struct Compiled {
  ProcessResult run;
  std::map<std::string, std::string> outputs;  // every file but the control files
  std::string dump_text, dump_json, dump_raw;  // kelpdump of board.Prm and MAIN.MNU
};

// Compiles the control files in a fresh folder holding the example board's own files when
// `example` is set, else a language file and the menu folder.
Compiled compile(const std::map<std::string, std::string>& files,
                 const std::vector<std::string>& args = {"board", "-u"}, bool example = false) {
  ScratchDir dir;
  if (example) {
    std::filesystem::copy(std::filesystem::path(KELP_SOURCE_DIR) / "examples/board/Bbs",
                          dir.path() / "Bbs", std::filesystem::copy_options::recursive);
  } else {
    dir.write("Bbs/Lang/English.Ltf", std::string(58, '\0'));
    dir.write("Bbs/Menus/.keep", "");
  }
  for (const auto& [name, content] : files) dir.write(name, content);
  Compiled c;
  c.run = run_program(KELP_BINARY, args);
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir.path())) {
    std::string rel = std::filesystem::relative(e.path(), dir.path()).string();
    if (e.is_regular_file() && !files.count(rel)) c.outputs[rel] = dir.read(rel);
  }
  c.dump_text = run_program(KELPDUMP_BINARY, {"board.Prm", "Bbs/Menus/MAIN.MNU"}).output;
  c.dump_json = run_program(KELPDUMP_BINARY, {"--json", "board.Prm", "Bbs/Menus/MAIN.MNU"}).output;
  c.dump_raw = run_program(KELPDUMP_BINARY, {"--raw", "board.Prm", "Bbs/Menus/MAIN.MNU"}).output;
  return c;
}

bool has(const std::string& text, const std::string& what) {
  return text.find(what) != std::string::npos;
}

}  // namespace

TEST(Charset, UTF8AndCodePage437FilesCompileToTheSameBytesAndDumpAsWritten) {
  Compiled utf8 = compile({{"board.ctl", main_file(true)}, {"areas.ctl", AREAS_FILE}});
  Compiled dos = compile({{"board.ctl", main_file(false)}, {"areas.ctl", AREAS_FILE}});
  ASSERT_EQ(utf8.run.exit_code, 0) << utf8.run.output;
  ASSERT_EQ(dos.run.exit_code, 0) << dos.run.output;
  ASSERT_TRUE(utf8.outputs.count("board.Prm")) << utf8.run.output;
  EXPECT_EQ(utf8.outputs, dos.outputs);

  const std::string& prm = utf8.outputs["board.Prm"];
  for (const Text* t : {&SYSTEM_NAME, &SYSOP})
    EXPECT_TRUE(has(prm, t->cp437 + '\0')) << t->utf8;
  EXPECT_TRUE(has(utf8.outputs["Bbs/Menus/MAIN.MNU"], MENU_TITLE.cp437 + '\0'));
  EXPECT_TRUE(has(utf8.outputs["Bbs/Menus/MAIN.MNU"], EURO.cp437 + '\0'));
  const std::string& area_dat = utf8.outputs["Bbs/Area.Dat"];
  ASSERT_EQ(area_dat.size(), 2 * AreaRecord::SIZE);
  auto area = [&](size_t i) {
    return decode_record<AreaRecord>(std::span(
        reinterpret_cast<const uint8_t*>(area_dat.data()) + i * AreaRecord::SIZE, AreaRecord::SIZE));
  };
  auto text_of = [](const auto& field) {
    std::string s(field.begin(), field.end());
    return s.substr(0, s.find('\0'));
  };
  EXPECT_EQ(text_of(area(0).msg_info), WESTERN.cp437);
  EXPECT_EQ(text_of(area(1).msg_name), repeat(CAPITAL_A_UMLAUT.cp437, 39));
  EXPECT_EQ(text_of(area(1).msg_info), repeat(SMALL_E_ACUTE.cp437, AREA_TEXT_MAX));

  // kelpdump shows both boards' texts as the sysop wrote them; --raw shows the bytes.
  for (const Compiled* c : {&utf8, &dos}) {
    EXPECT_TRUE(has(c->dump_text, "system_name: \"" + SYSTEM_NAME.utf8 + "\" @")) << c->dump_text;
    EXPECT_TRUE(has(c->dump_text, "sysop_name: \"" + SYSOP.utf8 + "\" @"));
    EXPECT_TRUE(has(c->dump_text, "title: \"" + MENU_TITLE.utf8 + "\" @"));
    EXPECT_TRUE(has(c->dump_json, "\"text\": \"" + SYSTEM_NAME.utf8 + "\""));
    EXPECT_TRUE(has(c->dump_json, "\"text\": \"" + MENU_TITLE.utf8 + "\""));
    EXPECT_TRUE(has(c->dump_raw, "system_name: \"Caf\\x82 M\\x81ller BBS\" @"));
    EXPECT_TRUE(has(c->dump_raw, "title: \"\\xDA\\xC4 Hauptmen\\x81 \\xC4\\xBF\" @"));
  }

  // The console shows a file's texts in the file's own encoding; the character that could
  // not be stored is named with its file and line.
  const std::string& out = utf8.run.output;
  EXPECT_TRUE(has(out, "\nNote: Board.Ctl line 31: U+20AC has no place in code page 437; "
                       "stored as \"?\"\n"))
      << out;
  EXPECT_TRUE(has(out, "Unknown statement in line 26 of `Board.Ctl':  `" +
                           repeat(CAPITAL_A_UMLAUT.utf8, 3) + "'?"));
  EXPECT_TRUE(has(out, "Unknown statement in line 33 of `Board.Ctl':  `" + UNKNOWN_WORD.utf8));
  EXPECT_TRUE(has(out, "Unknown statement in line 5 of `Areas.Ctl':  `" + UNKNOWN_WORD.cp437));
  EXPECT_TRUE(has(dos.run.output, "Unknown statement in line 33 of `Board.Ctl':  `" +
                                      UNKNOWN_WORD.cp437));
  EXPECT_FALSE(has(dos.run.output, "Note:"));
}

// A file of plain ASCII is read exactly as before: the same outputs and the same console
// text as when it is taken for code page 437 byte for byte.
TEST(Charset, AnASCIIBoardIsUnchangedInEveryByte) {
  std::map<std::string, std::string> files;
  std::filesystem::path example = std::filesystem::path(KELP_SOURCE_DIR) / "examples/board";
  for (const auto& e : std::filesystem::directory_iterator(example)) {
    if (e.path().extension() != ".ctl" || e.path().filename() == "deutsch.ctl") continue;
    std::ifstream in(e.path(), std::ios::binary);
    files[e.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
  }
  for (const auto& [name, text] : files)
    for (char ch : text) ASSERT_GE(static_cast<signed char>(ch), 0) << name;
  files["board.ctl"].erase(files["board.ctl"].find("include deutsch.ctl\n"), 20);

  Compiled detected = compile(files, {"board", "-x", "-u"}, true);
  ::setenv("KELP_CHARSET", "cp437", 1);
  Compiled as_is = compile(files, {"board", "-x", "-u"}, true);
  ::unsetenv("KELP_CHARSET");
  ASSERT_EQ(detected.run.exit_code, 0) << detected.run.output;
  EXPECT_GT(detected.outputs.size(), 10u);
  EXPECT_EQ(detected.outputs, as_is.outputs);
  EXPECT_EQ(detected.run.output, as_is.run.output);
}

TEST(Charset, TheSettingForcesTheChoice) {
  struct Case {
    const char* setting;
    int exit_code;
    std::string stored;  // in the heap of board.Prm
  };
  const Case cases[] = {
      {"cp437", 0, SYSTEM_NAME.utf8},  // the UTF-8 bytes as they stand
      {"utf-8", 0, SYSTEM_NAME.cp437},
      {"latin1", 1, ""},
  };
  for (const Case& c : cases) {
    ::setenv("KELP_CHARSET", c.setting, 1);
    Compiled r = compile({{"board.ctl", main_file(true)}, {"areas.ctl", AREAS_FILE}});
    ::unsetenv("KELP_CHARSET");
    EXPECT_EQ(r.run.exit_code, c.exit_code) << c.setting << r.run.output;
    if (c.exit_code != 0) {
      EXPECT_TRUE(has(r.run.output, "Invalid KELP_CHARSET:  `latin1'!  (utf-8, cp437 or auto)\n"))
          << r.run.output;
      EXPECT_FALSE(r.outputs.count("board.Prm"));
    } else {
      EXPECT_TRUE(has(r.outputs["board.Prm"], c.stored + '\0')) << c.setting;
    }
  }
  // Forced UTF-8, a byte that is not UTF-8 becomes `?` with a note.
  ::setenv("KELP_CHARSET", "utf-8", 1);
  Compiled r = compile({{"board.ctl", main_file(false)}, {"areas.ctl", AREAS_FILE}});
  ::unsetenv("KELP_CHARSET");
  EXPECT_TRUE(has(r.run.output, "\nNote: Board.Ctl line 2: byte 0x82 is not UTF-8; stored as "
                                "\"?\"\n"))
      << r.run.output;
  EXPECT_TRUE(has(r.outputs["board.Prm"], std::string("Caf? M?ller BBS") + '\0'));
  // Ten are named; the rest of the file's lost characters only counted.
  EXPECT_TRUE(has(r.run.output, "\nNote: Board.Ctl: 292 more characters stored as \"?\"\n"));
}

// The main file's name comes from the host in UTF-8; a UTF-8 file echoes it as it was given.
TEST(Charset, TheMainFilesHostNameIsEchoedOnce) {
  const std::string name = "M\u00fcller";
  Compiled r = compile({{name + ".ctl", UNKNOWN_WORD.utf8 + "\n"}}, {name});
  EXPECT_TRUE(has(r.run.output, "Unknown statement in line 1 of `M\u00fcLler.Ctl':  `" +
                                    UNKNOWN_WORD.utf8 + "'?"))
      << r.run.output;
}
