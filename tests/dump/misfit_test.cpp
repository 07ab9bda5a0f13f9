// Files whose size or content does not fit their kind: each is refused with a message that
// says what does not fit, and a file's content alone tells the kinds that carry a mark.
#include <gtest/gtest.h>

#include <filesystem>

#include "compiled_board.h"
#include "readers/file_kinds.h"
#include "dump/kelpdump.h"
#include "readers/read_file.h"
#include "dump_test_support.h"

using dump_test::Board;
using dump_test::dump_ok;
using kelp_test::run_program;

// Damages good files from one compile in one way each, so that the message can come from just that
// fault. Most sizes are a single byte short, which pins the exact limit.
TEST(DumpMisfit, EachKindSaysWhatDoesNotFit) {
  Board b;
  ASSERT_EQ(b.compiled.exit_code, 0) << b.compiled.output;
  auto cut = [&](const std::string& from, size_t size) { return b.dir.read(from).substr(0, size); };
  std::string bad_second_area = b.dir.read("Bbs/Area.Dat");
  // Offset 1120 is the first byte of the second record, so the first record still carries its
  // "ADAT" mark and the message has to name the later offset.
  bad_second_area[1120] = 'X';
  std::string old_system_dat = b.dir.read("Bbs/SYSTEM0c.DAT");
  // The first byte holds the version, 110 in a file that fits.
  old_system_dat[0] = 103;
  const std::string prm = b.dir.read("board.Prm");
  // Whatever follows the 795-byte record is heap. The padding fills it to one byte over the limit:
  // a heap of 100 bytes gets 8192 - 100 + 1 = 8093 more and becomes 8193.
  const std::string overfull_heap = prm + std::string(8192 - (prm.size() - 795) + 1, 'x');
  std::string opus17_heap = b.dir.read("Opus17.Prm");
  // The heap starts at 624, and its first byte must be a NUL, so that offset 0 reads as an empty
  // text.
  opus17_heap[624] = 'x';

  struct Case {
    std::string name;
    std::string content;
    std::string kind;  // forced, or "" to recognise
    std::string message;
  };
  // The menu figures hang together: 17 bytes are the header and the first byte of the string area,
  // and two options of 26 bytes each bring this to 69. The alias text is given with its length of
  // 7, since otherwise the string would end at the NUL inside it. 1500 bytes are one area record
  // of 1120 and part of a second.
  const Case cases[] = {
      {"Opus14.Prm", cut("Opus14.Prm", 485), "",
       "not an Opus version 14 parameter file: 485 bytes, where at least 486 are expected"},
      {"board.Prm", overfull_heap, "",
       "not a parameter file: a heap of 8193 bytes, where at most 8192 fit"},
      {"Opus17.Prm", opus17_heap, "",
       "not an Opus version 17 parameter file: the heap at offset 624 does not begin with a NUL"},
      {"Area.Dat", cut("Bbs/Area.Dat", 1500), "",
       "not an area data file: 1500 bytes, not a whole number of 1120-byte records"},
      {"Area.Dat", bad_second_area, "",
       "not an area data file: the record at offset 1120 does not begin with \"ADAT\""},
      {"Area.Idx", cut("Bbs/Area.Idx", 15), "",
       "not an area index: 15 bytes, not a whole number of 10-byte records"},
      {"Area.Ndx", cut("Bbs/Area.NDX", 27), "",
       "not an area name list: 27 bytes, not a whole number of 14-byte records"},
      {"MSGALIAS.DAT", std::string("12\0Chat", 7), "",
       "not a message alias file: the last name does not end in a NUL"},
      {"MAIN.MNU", cut("Bbs/Menus/MAIN.MNU", 40), "",
       "not a menu file: 40 bytes, but its 2 options and the string area's first byte take 69"},
      {"MAIN.MNU", cut("Bbs/Menus/MAIN.MNU", 16), "",
       "not a menu file: 16 bytes, where at least 17 are expected"},
      {"COLOURS.DAT", cut("Bbs/COLOURS.DAT", 51), "",
       "not a colour file: 51 bytes, where 52 are expected"},
      {"protocol.orv", cut("Bbs/protocol.orv", 685), "",
       "not a protocol control file: 685 bytes, not a whole number of 686-byte records"},
      {"SYSTEM12.BBS", cut("Bbs/SYSTEM12.BBS", 211), "",
       "not an Opus 1.03 area file: 211 bytes, where 212 are expected"},
      {"SYSTEM0c.DAT", old_system_dat, "",
       "not an Opus 1.10 area file: version 103, where 110 is expected"},
      {"Chat.pxd", cut("Bbs/Msg/Chat.pxd", 255), "",
       "not a Plexa base header: 255 bytes, where at least 256 are expected"},
      // A file forced to a kind it is not.
      {"board.Prm", b.dir.read("board.Prm"), "colours",
       "not a colour file: " + std::to_string(b.dir.read("board.Prm").size()) +
           " bytes, where 52 are expected"},
      {"COLOURS.DAT", b.dir.read("Bbs/COLOURS.DAT"), "prm",
       "not a parameter file: 52 bytes, where at least 796 are expected"},
      {"board.Prm", b.dir.read("Bbs/Area.Dat").substr(0, 1120), "prm",
       "not a parameter file: record id 0x41, where 0x4F is expected"},
  };
  for (const Case& c : cases) {
    // The separate folder leaves the compiled files alone while keeping the file name, by which a
    // kind without a mark is recognised.
    b.dir.write("bad/" + c.name, c.content);
    DumpResult r = dump_file("bad/" + c.name, c.kind);
    // Not fatal, so the remaining cases still run and each failure names its file.
    EXPECT_FALSE(r.doc.has_value()) << c.name;
    EXPECT_EQ(r.error, c.message) << c.name;
  }
}

TEST(DumpMisfit, MarkedKindsAreKnownByContentUnderAnyName) {
  Board b;
  ASSERT_EQ(b.compiled.exit_code, 0) << b.compiled.output;
  const std::pair<std::string, std::string> cases[] = {
      {"board.Prm", "prm"},
      {"Bbs/Area.Dat", "area-dat"},
      {"Bbs/SYSTEM0c.DAT", "system-dat"},
      {"Bbs/protocol.orv", "protocol"},
      {"Bbs/Msg/Chat.pxd", "plexa"},
  };
  // The same neutral name is overwritten for each kind, so the name gives no hint and the content
  // has to decide.
  for (const auto& [file, kind] : cases) {
    b.dir.write("copy.bin", b.dir.read(file));
    EXPECT_EQ(dump_ok("copy.bin").kind, kind) << file;
  }
  // Under its own name a kind without a mark is still shown with --kind.
  b.dir.write("colours.bak", b.dir.read("Bbs/COLOURS.DAT"));
  // A colour file has no mark, so under an unfamiliar name it is refused until the kind is given.
  EXPECT_EQ(dump_file("colours.bak").error, "unknown kind of file; name its kind with --kind");
  EXPECT_EQ(dump_ok("colours.bak", "colours").kind, "colours");
}

TEST(DumpMisfit, TheProgramShowsTheFilesThatFitAndEndsWithExitCode1) {
  Board b;
  ASSERT_EQ(b.compiled.exit_code, 0) << b.compiled.output;
  // Twenty bytes are enough for the header, so the option count of 2 can be read and named, but
  // the options themselves do not fit.
  b.dir.write("short.MNU", b.dir.read("Bbs/Menus/MAIN.MNU").substr(0, 20));
  // The misfit stands in the middle, so that a file before it and a file after it must both be
  // shown.
  auto r = run_program(KELPDUMP_BINARY, {"Bbs/COLOURS.DAT", "short.MNU", "Bbs/Menus/MAIN.MNU"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.output.find("kelpdump: short.MNU: not a menu file: 20 bytes, but its 2 options"),
            std::string::npos);
  EXPECT_NE(r.output.find("Bbs/COLOURS.DAT: colour file\nmenu name: "), std::string::npos);
  EXPECT_NE(r.output.find("\nBbs/Menus/MAIN.MNU: menu file\nheader_type: none (0)\n"),
            std::string::npos);
}

TEST(DumpMisfit, AFileLargerThanAnyTheCompilerWritesIsReadOnlyForAMessageBaseHeader) {
  Board b;
  ASSERT_EQ(b.compiled.exit_code, 0) << b.compiled.output;
  // Past the limit by a margin, so that the size alone decides.
  const uintmax_t big = DUMP_READ_LIMIT + 4096;
  b.dir.write("Big.pxd", b.dir.read("Bbs/Msg/Chat.pxd"));
  // Growing a file this way fills the new part with zero bytes and leaves the header at the front
  // as it was.
  std::filesystem::resize_file("Big.pxd", big);
  DumpDoc pxd = dump_ok("Big.pxd");
  EXPECT_EQ(pxd.kind, "plexa");
  // The field has to give the full size on disk, although a file this large is not read whole.
  EXPECT_EQ(find_field(pxd, "file_size")->number, static_cast<int64_t>(big));

  b.dir.write("Big.Prm", b.dir.read("board.Prm"));
  std::filesystem::resize_file("Big.Prm", big);
  // The error names the total size, not an overfull heap, which is what a slightly too large
  // parameter file gets.
  EXPECT_EQ(dump_file("Big.Prm").error, "not a parameter file: " + std::to_string(big) +
                                            " bytes, more than such a file ever holds");
}
