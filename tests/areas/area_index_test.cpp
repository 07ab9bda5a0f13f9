// AREA.IDX and its .NDX name list after whole control files, and the area-name order.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "area_fixture.h"
#include "formats/area_index_file.h"

using kelp_test::AreaRun;
using kelp_test::CapturedRun;
using kelp_test::run_in_process;
using kelp_test::ScratchDir;

namespace {

// Holds what an Area section demands before it: the four main sections and an area data file. The
// relative names end up in C:\Bbs\, where read_index looks for them.
const std::string MAIN_SECTIONS =
    "System\nPath System C:\\Bbs\\\nend\nEquipment\nend\nMatrix\nend\n"
    "Session\nDefine normal time 60\nArea Data Area.Dat\nArea Index Area.Idx\nend\n";

struct IndexEntry {
  uint16_t key;
  uint32_t offset;
  std::string name;  // from the .NDX file
};

// Pairs entry i of the index (10 bytes each) with entry i of the name list (14 bytes each). Both
// files must have the same order, so the offsets are compared as well as the counts; the loop
// stops at the shorter file.
std::vector<IndexEntry> read_index(const ScratchDir& dir) {
  std::vector<uint8_t> idx = dir.read_bytes("Bbs/Area.Idx");
  std::vector<uint8_t> ndx = dir.read_bytes("Bbs/Area.NDX");
  std::vector<IndexEntry> out;
  EXPECT_EQ(idx.size() / 10, ndx.size() / 14);
  for (size_t i = 0; i * 10 < idx.size() && i * 14 < ndx.size(); ++i) {
    AreaIdxRecord x = decode_record<AreaIdxRecord>(std::span(idx).subspan(i * 10, 10));
    AreaTableEntry e = decode_record<AreaTableEntry>(std::span(ndx).subspan(i * 14, 14));
    EXPECT_EQ(x.record_offset, e.record_offset);
    out.push_back({x.name_key, x.record_offset, field_text(e.name)});
  }
  return out;
}

// The switches are taken by value, since the control file name goes in front of them and -u
// behind: {"-a"} becomes board -a -u.
int compile_board(CapturedRun& run, const ScratchDir& dir, const std::string& areas,
                  std::vector<std::string> switches) {
  dir.write("board.ctl", MAIN_SECTIONS + areas);
  switches.insert(switches.begin(), "board");
  switches.push_back("-u");
  return run_in_process(run, switches);
}

}  // namespace

// A leading number is compared by value, so 2 comes before 10, and 10A and 10B come between 10 and
// 200. Letter case does not count: ab precedes AB1. _X comes before A, although the underscore
// follows the capitals in ASCII.
TEST(AreaIndex, NamesSortNumbersFirstByValueThenByLetters) {
  const std::vector<std::string> order = {"0",  "1",  "2",  "10", "10A", "10B", "200",
                                          "-A", "_X", "A",  "ab", "AB1", "B"};
  std::vector<std::string> shuffled = {"B", "10B", "_X", "200", "A", "2", "AB1",
                                       "10", "0",   "-A", "ab",  "1", "10A"};
  std::sort(shuffled.begin(), shuffled.end(),
            [](const std::string& a, const std::string& b) { return area_name_before(a, b); });
  EXPECT_EQ(shuffled, order);
}

// The cut is made at the first dot of the whole path, not of the last part, so a dotted folder
// name loses everything after its dot. Without a dot the extension is simply added.
TEST(AreaIndex, NameListFileIsCutAtTheFirstDot) {
  EXPECT_EQ(name_list_file_name("C:\\BBS\\AREA.IDX"), "C:\\BBS\\AREA.NDX");
  EXPECT_EQ(name_list_file_name("C:\\BBS.CFG\\AREA.IDX"), "C:\\BBS.NDX");
  EXPECT_EQ(name_list_file_name("C:\\BBS\\AREA"), "C:\\BBS\\AREA.NDX");
}

// Records are 1120 bytes and stay in definition order: B at 0, 10 at 1120, A at 2240, 2 at 3360.
// Sorting reorders only the index entries, and -ay keeps them in definition order. The fifth
// definition, b, is B again, so there are four entries and 4 * 1120 = 4480 bytes.
TEST(AreaIndex, SortedUnlessNoSortIsAsked) {
  const std::string areas = "Area B\nend\nArea 10\nend\nArea A\nend\nArea 2\nend\nArea b\nend\n";
  struct Case {
    std::vector<std::string> switches;
    std::vector<std::string> names;
    std::vector<uint32_t> offsets;
  };
  const Case cases[] = {
      {{"-a"}, {"2", "10", "A", "B"}, {3360, 1120, 2240, 0}},
      {{"-ay"}, {"B", "10", "A", "2"}, {0, 1120, 2240, 3360}},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    CapturedRun run;
    ASSERT_EQ(compile_board(run, dir, areas, c.switches), 0) << run.output;
    std::vector<IndexEntry> index = read_index(dir);
    ASSERT_EQ(index.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(index[i].name, c.names[i]);
      EXPECT_EQ(index[i].offset, c.offsets[i]);
    }
    EXPECT_EQ(dir.read_bytes("Bbs/Area.Dat").size(), 4480u);
  }
}

// The key holds the first character in the high byte and the second in the low byte, stored low
// byte first. -A gives 0x2D41, AB gives 0x4142, and X, with no second character, gives 0x5800. The
// entries are in sorted order, so they start at 0, 10 and 20.
TEST(AreaIndex, KeysComeFromTheRawName) {
  ScratchDir dir;
  CapturedRun run;
  ASSERT_EQ(compile_board(run, dir, "Area X\nend\nArea -A\nend\nArea Ab\nend\n", {"-a"}), 0);
  std::vector<uint8_t> idx = dir.read_bytes("Bbs/Area.Idx");
  ASSERT_EQ(idx.size(), 30u);
  EXPECT_EQ(std::vector<uint8_t>(idx.begin(), idx.begin() + 2), (std::vector<uint8_t>{0x41, 0x2D}));
  EXPECT_EQ(std::vector<uint8_t>(idx.begin() + 10, idx.begin() + 12),
            (std::vector<uint8_t>{0x42, 0x41}));
  EXPECT_EQ(std::vector<uint8_t>(idx.begin() + 20, idx.begin() + 22),
            (std::vector<uint8_t>{0x00, 0x58}));
}

// The index pair is created even with nothing to put in it, while the area data and alias files
// need at least one definition.
TEST(AreaIndex, WithoutAreasOnlyTheTwoEmptyIndexFilesAreWritten) {
  ScratchDir dir;
  CapturedRun run;
  ASSERT_EQ(compile_board(run, dir, "", {"-a"}), 0) << run.output;
  EXPECT_TRUE(dir.exists("Bbs/Area.Idx"));
  EXPECT_TRUE(dir.exists("Bbs/Area.NDX"));
  EXPECT_EQ(dir.read("Bbs/Area.Idx"), "");
  EXPECT_EQ(dir.read("Bbs/Area.NDX"), "");
  EXPECT_FALSE(dir.exists("Bbs/Area.Dat"));
  EXPECT_FALSE(dir.exists("Bbs/MSGALIAS.DAT"));
}

// An absent index name and a missing folder both get past the Area section's own check and fail
// when the index is opened. By then Area A has been read, so this also shows that its new data
// does not replace the old file.
TEST(AreaIndex, UncreatableIndexFilesEndTheRun) {
  struct Case {
    std::string index_line;
    std::string message;
  };
  const Case cases[] = {
      {"", "\n\aError opening `' for write!\n"},
      {"Area Index Nodir\\Area.Idx\n", "\n\aError opening `C:\\Bbs\\Nodir\\Area.Idx' for write!\n"},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    CapturedRun run;
    dir.write("Bbs/Area.Idx", "old index");
    dir.write("Bbs/Area.Dat", "old areas");
    dir.write("board.ctl", "System\nPath System C:\\Bbs\\\nend\nEquipment\nend\nMatrix\nend\n"
                           "Session\nArea Data Area.Dat\n" + c.index_line + "end\nArea A\nend\n");
    EXPECT_EQ(run_in_process(run, {"board", "-a", "-u"}), 1);
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    EXPECT_EQ(dir.read("Bbs/Area.Idx"), "old index");
    // The older area data stays with the older index it matches.
    EXPECT_EQ(dir.read("Bbs/Area.Dat"), "old areas");
  }
}

// The whole-path cut seen in a real run: the index goes into BBS.CFG, its name list into the
// folder above as BBS.NDX.
TEST(AreaIndex, NameListBesideAnIndexInADottedFolder) {
  ScratchDir dir;
  CapturedRun run;
  dir.write("BBS.CFG/.keep", "");
  dir.write("board.ctl", "System\nPath System C:\\Bbs\\\nend\nEquipment\nend\nMatrix\nend\n"
                         "Session\nArea Data Area.Dat\nArea Index C:\\BBS.CFG\\AREA.IDX\nend\n");
  ASSERT_EQ(run_in_process(run, {"board", "-a", "-u"}), 0) << run.output;
  EXPECT_TRUE(dir.exists("BBS.CFG/AREA.IDX"));
  EXPECT_TRUE(dir.exists("BBS.NDX"));
}

// The alias file name is built from the system path alone; the area files keep working because the
// fixture gives them full paths. The alias keeps the case as typed, One, with a closing zero byte.
TEST(AreaIndex, WithoutASystemPathTheAliasFileIsInTheCurrentFolder) {
  AreaRun t;
  t.state.prm.sys_path = 0;
  ASSERT_EQ(t.compile("Area One\nend\n"), 0) << t.run.output;
  EXPECT_EQ(t.dir.read("MSGALIAS.DAT"), std::string("One\0", 4));
}

// Runs the built program itself on a copy of the example board, so the folders and files it makes
// stay out of the source tree.
TEST(AreaIndex, TheExampleBoardCompilesItsAreas) {
  ScratchDir dir;
  std::filesystem::copy(KELP_SOURCE_DIR "/examples/board", dir.path(),
                        std::filesystem::copy_options::recursive);
  auto r = kelp_test::run_program(KELP_BINARY, {"board", "-a", "-u"});
  ASSERT_EQ(r.exit_code, 0) << r.output;
  EXPECT_NE(r.output.find("\n\nDone!\n"), std::string::npos);
  EXPECT_EQ(dir.read_bytes("Bbs/Area.Dat").size(), 4u * 1120);
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "Bbs/Msg/Local"));
  EXPECT_EQ(dir.read_bytes("Bbs/Msg/Program.pxd").size(), 256u);
  EXPECT_TRUE(dir.exists("Bbs/Msg/Sysop.pxi"));
  EXPECT_EQ(dir.read_bytes("Bbs/Area.NDX").size() / 14, 4u);
  EXPECT_EQ(r.output.find("Unknown statement"), std::string::npos) << r.output;
}
