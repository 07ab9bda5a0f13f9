// Values that no statement can give (a bit of a reserved field, a level without a name, a
// text the reader cannot take back) are kept as comments naming the field and the value; the
// rest of the control file still compiles. Files that do not fit their kind are reported.
#include <gtest/gtest.h>

#include <fstream>

#include "board_round_trip.h"
#include "dump/ctl_recover.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* BOARD = R"(System
  Path System C:\Bbs\
  Sysop Morag
  Path Language Lang
end
Equipment
end
Matrix
end
Session
  Define Normal Time 30
  Area Data Area.Dat
  Area Index Area.Idx
  Menu Path Menus
  First Menu MAIN
end
Language
  Language English
end
Colours
end
Area 1
  MsgOverride E Sysop
  MsgInfo xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx
end
Menu MAIN
  Goodbye Twit "Bye" "G"
  Yell Twit "Page"
end
Protocol Zmodem
  Type Batch
end
)";

struct Poke {
  const char* file;
  size_t offset;  // from the start of the file; SIZE_MAX: the last byte of the sysop's name
  uint8_t byte;
  const char* comment;  // the line kept for it
};

constexpr Poke POKES[] = {
    {"board.Prm", 0x1F8, 0x12, "; flags = 0x1000: a bit no statement sets"},
    {"board.Prm", 0x13D, 9, "; class_table[0] = priv 9 cume 60 time 30"},
    {"board.Prm", 0x06B, 1, "; reserved_06b = 01 00 00 00: a reserved field no statement writes"},
    {"board.Prm", SIZE_MAX, ' ', "; sysop_name = \"Mora \": the statement drops trailing blanks"},
    {"Bbs/Area.Dat", 0x354 + 6, 'e', "; areas[0].msg_overrides[0] = key 0x65 priv 10"},
    // One character more than the statement keeps, in the field's spare byte.
    {"Bbs/Area.Dat", 0x0AA + 78, 'y',
     "; areas[0].msg_info = \"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxy\": "
     "\"MsgInfo\" stores at most 78 characters"},
    {"Bbs/Menus/MAIN.MNU", 16, 0xE7, "Twit \"Bye\" \"G\": no verb has command 487"},
    {"Bbs/Menus/MAIN.MNU", 16 + 26 + 8, 0x08, "yell Twit \"Page\": \"then\" sets \"nodsp\" too"},
    {"Bbs/Proto.Ctl", 0xA2, ' ',
     "; protocols[0].control_file = \" \": a statement's text cannot begin with a blank"},
};

void write(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

int compile_here(const fs::path& tree) {
  fs::current_path(tree);
  ::setenv("KELP_DRIVE_C", tree.c_str(), 1);
  kelp_test::CapturedRun run;
  return kelp_test::run_in_process(run, {"board", "-u"});
}

}  // namespace

TEST(UnproducibleValues, AreKeptAsCommentsAndTheRestCompiles) {
  kelp_test::ScratchDir scratch;
  fs::path first = scratch.path() / "first";
  std::string ctl = std::string(BOARD);
  ctl.replace(ctl.find("  Menu Path"), 0, "  ProtocolCtl Proto.Ctl\n");
  write(first / "board.ctl", ctl);
  write(first / "Bbs/Lang/English.LTF", std::string(58, '\0'));
  ASSERT_EQ(compile_here(first), 0);

  for (const Poke& p : POKES) {
    std::fstream f(first / p.file, std::ios::in | std::ios::out | std::ios::binary);
    size_t at = p.offset;
    if (at == SIZE_MAX) {  // the heap text of sysop_name, at the offset the record holds
      f.seekg(0x223);
      uint8_t lo = static_cast<uint8_t>(f.get()), hi = static_cast<uint8_t>(f.get());
      at = 795 + (lo | hi << 8) + 4;
    }
    f.seekp(static_cast<std::streamoff>(at));
    f.put(static_cast<char>(p.byte));
  }
  std::string error;
  std::optional<RecoveredControlFile> back = recover_control_file("board.Prm", error);
  ASSERT_TRUE(back) << error;
  std::string text = back->whole();
  for (const Poke& p : POKES)
    EXPECT_NE(text.find(p.comment), std::string::npos) << p.comment << "\n" << text;
  EXPECT_EQ(back->kept(), static_cast<int>(std::size(POKES)));
  EXPECT_TRUE(back->problems.empty());

  fs::path second = scratch.path() / "second";
  write(second / "board.ctl", text);
  write(second / "Bbs/Lang/English.LTF", std::string(58, '\0'));
  EXPECT_EQ(compile_here(second), 0);
}

TEST(UnproducibleValues, FilesThatDoNotFitTheirKindAreReportedAsKelpdumpReportsThem) {
  kelp_test::ScratchDir scratch;
  write(scratch.path() / "board.ctl", BOARD);
  write(scratch.path() / "Bbs/Lang/English.LTF", std::string(58, '\0'));
  ASSERT_EQ(compile_here(scratch.path()), 0);
  write(scratch.path() / "Bbs/COLOURS.DAT", "short");
  write(scratch.path() / "short.Prm", std::string(700, 'O'));

  std::string error;
  EXPECT_FALSE(recover_control_file("short.Prm", error));
  EXPECT_EQ(
      error,
      "kelpdump: short.Prm: not a parameter file: 700 bytes, where at least 796 are expected");
  EXPECT_FALSE(recover_control_file("missing.Prm", error));
  EXPECT_EQ(error, "kelpdump: missing.Prm: cannot read the file");

  std::optional<RecoveredControlFile> back = recover_control_file("board.Prm", error);
  ASSERT_TRUE(back);
  ASSERT_EQ(back->problems.size(), 1u);
  EXPECT_EQ(back->problems[0],
            "kelpdump: C:\\Bbs\\COLOURS.DAT: not a colour file: 5 bytes, where 52 are expected");
  EXPECT_NE(back->whole().find("COLOURS.DAT could not be read"), std::string::npos);

  // Through the program: the report on standard error, exit code 1, the rest still shown.
  kelp_test::ProcessResult r = kelp_test::run_program(KELPDUMP_BINARY, {"--ctl", "board.Prm"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.output.find("not a colour file"), std::string::npos);
  EXPECT_NE(r.output.find("Area 1\n"), std::string::npos);
  r = kelp_test::run_program(KELPDUMP_BINARY, {"--ctl", "board.Prm", "short.Prm"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.output,
            "kelpdump: --ctl reads one parameter file, without --kind, --json or --all\n");
}
