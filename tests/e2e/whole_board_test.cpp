// Whole boards compiled by the built program as a sysop runs it: several subsystems in one
// run, prompts answered on standard input, a second run over the first run's output, and
// fatal errors at several points of a run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>

#include "formats/area_record.h"
#include "formats/record_layout.h"
#include "formats/plexa_header.h"
#include "test_support.h"

using namespace kelp_test;

namespace {

std::string lang_file() {
  return std::string(58, '\0');
}

// System to Colours with the system path C:\Bbs\; Session names the area files and menus.
std::string main_sections(const std::string& session_extra = "") {
  return "System\n"
         "  Name Tiny BBS\n"
         "  Path System C:\\Bbs\\\n"
         "  Path Language Lang\n"
         "end\n"
         "Equipment\nend\n"
         "Matrix\n  Address 1:2/3\nend\n"
         "Session\n"
         "  Area Data Area.Dat\n"
         "  Area Index Area.Idx\n"
         "  Menu Path Menus\n" +
         session_extra +
         "end\n"
         "Language\n  Language English\nend\n"
         "Colours\nend\n";
}

// Every regular file below the folder with its bytes.
std::map<std::string, std::string> files_below(const ScratchDir& dir) {
  std::map<std::string, std::string> out;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir.path()))
    if (e.is_regular_file()) {
      std::string rel = std::filesystem::relative(e.path(), dir.path()).string();
      out[rel] = dir.read(rel);
    }
  return out;
}

AreaRecord area_at(const std::string& area_dat, size_t index) {
  std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(area_dat.data()),
                                 area_dat.size());
  return decode_record<AreaRecord>(bytes.subspan(index * AreaRecord::SIZE, AreaRecord::SIZE));
}

std::string text_of(std::span<const uint8_t> field) {
  std::string s(field.begin(), field.end());
  return s.substr(0, s.find('\0'));
}

size_t count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

}  // namespace

// A small board of *.MSG areas: the prompts come in the order the areas need them, and a
// second run over the first one's output asks nothing and writes the same bytes.
TEST(WholeBoard, SmallMsgBoardTwiceGivesTheSameFiles) {
  ScratchDir dir;
  dir.write("Bbs/Lang/English.Ltf", lang_file());
  dir.write("Bbs/Menus/.keep", "");
  dir.write("board.ctl", main_sections() +
                             "Area 1\n"
                             "  MsgInfo General\n"
                             "  Local Msg\\General\n"
                             "  Download Files\\Gen\n"
                             "end\n"
                             "Area 2\n  EchoMail Msg\\Echo\nend\n"
                             "Menu MAIN\n  Goodbye Twit \"Goodbye\" \"G\"\nend\n");
  ProcessResult first = run_program(KELP_BINARY, {"board"}, "maybe\n\ny\n");
  ASSERT_EQ(first.exit_code, 0) << first.output;
  const std::string area = "Compiling Area:    1";
  EXPECT_NE(first.output.find(area + "\rCreate dir `C:\\Bbs\\Msg\\' [Y,n]? " + area +
                              "\rCreate dir `C:\\Bbs\\Msg\\' [Y,n]? " + area +
                              "\rCreating directory `C:\\Bbs\\Msg\\'\n" + area +
                              "\rCreate dir `C:\\Bbs\\Files\\Gen' [Y,n]? " + area +
                              "\rCreating directory `C:\\Bbs\\Files\\Gen'\n" + area +
                              "\b \b2\nCompiling Menu:    MAIN\n\nWriting Orvane Version 9 PRM "
                              "file...\n(Optimized 13 bytes.)\n\nDone!\n"),
            std::string::npos)
      << first.output;
  for (const char* d : {"Bbs/Msg/General", "Bbs/Msg/Echo", "Bbs/Files/Gen"})
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / d)) << d;

  std::map<std::string, std::string> before = files_below(dir);
  for (const char* f : {"board.Prm", "Bbs/COLOURS.DAT", "Bbs/Area.Dat", "Bbs/Area.Idx",
                        "Bbs/Area.NDX", "Bbs/MSGALIAS.DAT", "Bbs/Menus/MAIN.MNU"})
    EXPECT_TRUE(before.count(f)) << f;
  ProcessResult second = run_program(KELP_BINARY, {"board"});
  ASSERT_EQ(second.exit_code, 0) << second.output;
  EXPECT_EQ(second.output.find("Create"), std::string::npos) << second.output;
  EXPECT_EQ(files_below(dir), before);
}

// An echomail board: classes from Session select attribute words, overrides and repeated
// areas continue their record, and a second run keeps a base's messages while it takes the
// new purge limits.
TEST(WholeBoard, EchomailBoardWithClassesAndPlexaBasesAcrossTwoRuns) {
  ScratchDir dir;
  dir.write("Bbs/Lang/English.Ltf", lang_file());
  dir.write("Bbs/Menus/.keep", "");
  std::string session = "  Define Twit Time 5\n  Define Normal Time 60\n  Define Sysop Time 90\n";
  std::string areas =
      "Area ECHO1\n"
      "  Type Plexa\n"
      "  EchoMail Msg\\Echo1\n"
      "  Renum Max 200\n"
      "  Renum Days 30\n"
      "  Normal Public Only\n"
      "  Sysop Twit Anonymous\n"
      "  MsgOverride E sysop\n"
      "  Access Normal/A\n"
      "end\n"
      "Area echo2\n  EchoMail Msg\\Echo2\n  Type Plexamail\nend\n"
      "Area Echo1\n  MsgInfo Repeated\n  Renum Days 14\nend\n";
  dir.write("board.ctl", main_sections(session) + areas);
  ProcessResult first = run_program(KELP_BINARY, {"board", "-a", "-u"});
  ASSERT_EQ(first.exit_code, 0) << first.output;

  std::string area_dat = dir.read("Bbs/Area.Dat");
  ASSERT_EQ(area_dat.size(), 2 * AreaRecord::SIZE);
  AreaRecord echo1 = area_at(area_dat, 0);
  EXPECT_EQ(text_of(echo1.name), "ECHO1");
  EXPECT_EQ(text_of(echo1.msg_path), "C:\\Bbs\\Msg\\Echo1");
  EXPECT_EQ(text_of(echo1.msg_info), "Repeated");
  EXPECT_EQ(echo1.msg_priv, 2);
  EXPECT_EQ(echo1.msg_lock, 1u << 8);
  // Classes in order of definition: twit 0, normal 1, sysop 2; of two class words the last wins.
  EXPECT_EQ(echo1.class_attribs[0], ATTR_ECHOMAIL | ATTR_ANONYMOUS);
  EXPECT_EQ(echo1.class_attribs[1], ATTR_ECHOMAIL | ATTR_PUBLIC_ONLY);
  EXPECT_EQ(echo1.class_attribs[2], ATTR_ECHOMAIL);
  EXPECT_EQ(echo1.msg_overrides[0].key, 'E');
  EXPECT_EQ(echo1.renum_days, 14);
  EXPECT_EQ(echo1.renum_msgs, 200);
  EXPECT_EQ(dir.read("Bbs/MSGALIAS.DAT"), std::string("ECHO1\0echo2\0Echo1\0", 18));

  auto header_of = [&](const std::string& base) {
    std::vector<uint8_t> b = dir.read_bytes(base);
    return decode_record<PlexaBaseHeader>(std::span(b).first(PlexaBaseHeader::SIZE));
  };
  PlexaBaseHeader h = header_of("Bbs/Msg/Echo1.pxd");
  EXPECT_EQ(h.msg_limit, 200u);
  EXPECT_EQ(h.keep_days, 14);
  EXPECT_EQ(header_of("Bbs/Msg/Echo2.pxd").msg_limit, 0u);

  // Messages arrive in ECHO1; the sysop changes its purge limits and runs the compiler again.
  h.msg_count = 5;
  h.high_msg = 7;
  std::vector<uint8_t> base = encode_record(h);
  std::string frames = "message frames";
  base.insert(base.end(), frames.begin(), frames.end());
  dir.write("Bbs/Msg/Echo1.pxd", std::string(base.begin(), base.end()));
  std::string echo2 = dir.read("Bbs/Msg/Echo2.pxd");
  std::string changed = areas;
  changed.replace(changed.find("Renum Days 14"), 13, "Renum Days 7");
  dir.write("board.ctl", main_sections(session) + changed);
  ProcessResult second = run_program(KELP_BINARY, {"board", "-a", "-u"});
  ASSERT_EQ(second.exit_code, 0) << second.output;
  PlexaBaseHeader again = header_of("Bbs/Msg/Echo1.pxd");
  EXPECT_EQ(again.msg_count, 5u);
  EXPECT_EQ(again.high_msg, 7u);
  EXPECT_EQ(again.msg_limit, 200u);
  EXPECT_EQ(again.keep_days, 7);
  EXPECT_EQ(dir.read("Bbs/Msg/Echo1.pxd").substr(PlexaBaseHeader::SIZE), frames);
  EXPECT_EQ(dir.read("Bbs/Msg/Echo2.pxd"), echo2);
  EXPECT_EQ(dir.read("Bbs/Area.Dat").size(), 2 * AreaRecord::SIZE);
}

// Includes in subfolders, a skip block, names whose case differs on disk and a second drive:
// every warning names its own file and line, and every output lands where its name says.
TEST(WholeBoard, IncludesSkipBlocksMixedCaseAndASecondDrive) {
  ScratchDir dir;
  std::filesystem::create_directories(dir.path() / "d" / "MSGS");
  ::setenv("KELP_DRIVE_D", (dir.path() / "d").c_str(), 1);
  dir.write("BBS/LANG/ENGLISH.LTF", lang_file());
  dir.write("BBS/MENUS/.keep", "");
  dir.write("Ctl/SUB/AREAS.CTL",
            "Area Far\n  Local D:\\Msgs\\Far\nend\n"
            "include \\ctl\\sub\\more.ctl\n");
  dir.write("Ctl/SUB/More.ctl", "% a comment\nOddity\nsection Notes\nend\nStranger\n");
  std::string ctl = main_sections();
  ctl.replace(ctl.find("  Area Index Area.Idx\n"), 22, "  Area Index D:\\Msgs\\Area.Idx\n");
  dir.write("Ctl/Board.Ctl",
            ctl + "section Old\n  Bogus\nend\ninclude ctl\\SUB\\areas.ctl\nLast\n");
  ProcessResult r = run_program(KELP_BINARY, {"Ctl/board", "-u"});
  ::unsetenv("KELP_DRIVE_D");
  ASSERT_EQ(r.exit_code, 0) << r.output;
  EXPECT_NE(r.output.find("\nParsing `Ctl\\Sub\\Areas.Ctl':\nCompiling Area:    Far\n"
                          "Parsing `\\Ctl\\Sub\\More.Ctl':\n"
                          "\aUnknown statement in line 2 of `\\Ctl\\Sub\\More.Ctl':  `Oddity'?\n"
                          "Compiling Area:    Far\n"
                          "\aUnknown statement in line 5 of `\\Ctl\\Sub\\More.Ctl':  `Stranger'?\n"
                          "Compiling Area:    Far\n"
                          "\aUnknown statement in line 25 of `Ctl/Board.Ctl':  `Last'?\n"),
            std::string::npos)
      << r.output;
  EXPECT_EQ(count(r.output, "Unknown statement"), 3u);
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "d/MSGS/Far"));
  EXPECT_TRUE(dir.exists("d/MSGS/Area.Idx"));
  EXPECT_TRUE(dir.exists("d/MSGS/Area.NDX"));
  EXPECT_TRUE(dir.exists("BBS/Area.Dat"));
  EXPECT_TRUE(dir.exists("BBS/MSGALIAS.DAT"));
  EXPECT_TRUE(dir.exists("Ctl/board.Prm"));
  EXPECT_FALSE(dir.exists("Bbs"));
}

// A fatal error anywhere in a run leaves every file of the run before it as it was, and no
// temporary file behind.
TEST(WholeBoard, FatalErrorsLeaveEveryOlderOutputWhole) {
  ScratchDir dir;
  dir.write("Bbs/Lang/English.Ltf", lang_file());
  dir.write("Bbs/Menus/.keep", "");
  const std::string board = main_sections("  Define Normal Time 60\n") +
                            "version14 Opus14.Prm\n"
                            "Area 1\n  Local Msg\\One\n  MsgInfo One\n  Origin 0 Far away\nend\n"
                            "Area 2\n  Local Msg\\Two\n  Normal Public Only\nend\n"
                            "Menu MAIN\n  Goodbye Twit \"Goodbye\" \"G\"\nend\n"
                            "Protocol Zmodem\n  Type Batch\nend\n";
  dir.write("board.ctl", board);
  ProcessResult good = run_program(KELP_BINARY, {"board", "-x", "-u"});
  ASSERT_EQ(good.exit_code, 0) << good.output;
  const std::map<std::string, std::string> before = files_below(dir);
  ASSERT_TRUE(before.count("Opus14.Prm"));
  ASSERT_TRUE(before.count("Bbs/SYSTEM 1.BBS"));

  struct Case {
    std::string replace, with, message;
  };
  const Case cases[] = {
      {"  Define Normal Time 60\n", "  Define Normal Time 60\n  Logon Level Boss\n",
       "Invalid priv level `Boss'"},
      {"  Normal Public Only\n", "  Worthy Public Only\n", "Can't find priv class for `Worthy'"},
      {"  Goodbye Twit", "  Goodbye Boss", "Invalid priv level `Boss'"},
      {"  Type Batch\nend\n",
       "  Type Batch\nend\nProtocol Two\n  Type Batch\nend\ninclude Missing.Ctl\n",
       "Fatal error opening `Missing.Ctl' for read!"},
      // Area 1 again changes its DIR.BBS before the fatal line: the older one stays whole.
      {"Area 2\n", "Area 1\n  MsgInfo Uno\nend\ninclude Missing.Ctl\nArea 2\n",
       "Fatal error opening `Missing.Ctl' for read!"},
      {"version14 Opus14.Prm", "version14 NoDir\\Opus14.Prm",
       "Error opening `NoDir\\Opus14.Prm' for write!"},
  };
  for (const Case& c : cases) {
    std::string ctl = board;
    ctl.replace(ctl.find(c.replace), c.replace.size(), c.with);
    dir.write("board.ctl", ctl);
    ProcessResult r = run_program(KELP_BINARY, {"board", "-x", "-u"});
    EXPECT_EQ(r.exit_code, 1) << c.with;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("Done!"), std::string::npos) << r.output;
    std::map<std::string, std::string> after = files_below(dir);
    after.erase("board.ctl");
    std::map<std::string, std::string> expected = before;
    expected.erase("board.ctl");
    // Every older output is as it was, the protocol control file among them, however late
    // in the run the error came.
    EXPECT_EQ(after, expected) << c.with;
    for (const auto& [name, bytes] : after)
      EXPECT_EQ(name.find(".kelp-"), std::string::npos) << name;
    dir.write("board.ctl", board);
    ASSERT_EQ(run_program(KELP_BINARY, {"board", "-x", "-u"}).exit_code, 0);
  }
}

// A Session section between two Protocol sections may name another protocol control file;
// each file this run writes starts afresh with the first protocol that goes into it, so a
// second run over the same board gives the same files instead of growing the second one.
TEST(WholeBoard, EveryProtocolControlFileStartsAfreshInARun) {
  ScratchDir dir;
  dir.write("Bbs/Lang/English.Ltf", lang_file());
  dir.write("Bbs/Menus/.keep", "");
  dir.write("Bbs/Other.Ctl", "left over from an older board");
  dir.write("board.ctl", main_sections() +
                             "Protocol One\n  Type Batch\nend\n"
                             "Session\n  ProtocolCtl Other.Ctl\nend\n"
                             "Protocol Two\n  Type Batch\nend\n"
                             "Protocol Three\n  Type Batch\nend\n");
  for (int run = 0; run < 2; ++run) {
    ProcessResult r = run_program(KELP_BINARY, {"board", "-p", "-u"});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    EXPECT_EQ(dir.read("Bbs/protocol.orv").size(), 686u);
    std::string other = dir.read("Bbs/Other.Ctl");
    ASSERT_EQ(other.size(), 2 * 686u) << "run " << run;
    EXPECT_EQ(other.substr(2, 4), std::string("Two\0", 4));
    EXPECT_EQ(other.substr(686 + 2, 6), std::string("Three\0", 6));
  }
}
