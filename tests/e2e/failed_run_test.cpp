// A run that fails leaves the board as it found it: the folders, message bases and markers it
// made on its way go again, whether it ends fatally or --strict replaces nothing.
#include <gtest/gtest.h>

#include <filesystem>

#include "e2e/board_runs.h"
#include "test_support.h"

using namespace kelp_test;

namespace {

namespace fs = std::filesystem;

// Two new areas, each in a folder of its own that the run makes: a *.MSG area and a Plexa base.
const char* NEW_AREAS =
    "Area One\n  MsgInfo One\n  Local New\\One\nend\n"
    "Area Two\n  MsgInfo Two\n  Type Plexa\n  Local Newer\\Base\\Two\n  Renum Max 20\nend\n";

}  // namespace

TEST(FailedRun, LeavesNothingNewBehind) {
  struct Case {
    const char* name;
    bool example;           // on the example board, compiled once before
    std::string appended;   // to areas.ctl (the example) or as board.ctl
    std::vector<std::string> switches;
    const char* last_words;  // of the failed run's output
    // A base of the example whose index file is gone while its data file holds messages.
    const char* base_without_index = nullptr;
  };
  const Case cases[] = {
      {"fatal after new areas", true, std::string(NEW_AREAS) + "Include Missing.Ctl\n",
       {"-x", "-u", "-n"}, "Fatal error opening `Missing.Ctl' for read!\n"},
      {"fatal after a new system tree", false,
       "System\n  Path System C:\\Bbz\\\n  Path Temp Temp\nend\nInclude Missing.Ctl\n",
       {"-p", "-u", "-n"}, "Fatal error opening `Missing.Ctl' for read!\n"},
      {"--strict with a warning", true, std::string(NEW_AREAS) + "Area Three\n  Bogusword\nend\n",
       {"-x", "-u", "-n", "--strict"}, "so no file was replaced.\n"},
      // The new empty index goes again; the data file, which the run did not make, stays.
      {"--strict with a base that lost its index", true, "", {"-x", "-u", "-n", "--strict"},
       "so no file was replaced.\n", "Bbs/Msg/Program"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    if (c.example) {
      fs::copy(fs::path(KELP_SOURCE_DIR) / "examples/board", dir.path(),
               fs::copy_options::recursive);
      ASSERT_EQ(run_program(KELP_BINARY, {"board", "-x", "-u"}).exit_code, 0);
      dir.write("areas.ctl", dir.read("areas.ctl") + c.appended);
      if (c.base_without_index != nullptr) {
        const std::string base = c.base_without_index;
        dir.write(base + ".pxd", dir.read(base + ".pxd") + std::string(4000, 'm'));
        fs::remove(dir.path() / (base + ".pxi"));
      }
    } else {
      dir.write("board.ctl", c.appended);
    }
    const FileTree before = read_tree(dir.path());
    std::vector<std::string> args{"board"};
    args.insert(args.end(), c.switches.begin(), c.switches.end());
    ProcessResult r = run_program(KELP_BINARY, args);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_TRUE(r.output.ends_with(c.last_words)) << r.output;
    EXPECT_EQ(read_tree(dir.path()), before) << r.output;
    // The same board made whole: what the failed run took back is made by the next one.
    if (!c.example || c.base_without_index != nullptr) continue;
    dir.write("areas.ctl", dir.read("areas.ctl").substr(0, dir.read("areas.ctl").find("Area One")) +
                               NEW_AREAS);
    ASSERT_EQ(run_program(KELP_BINARY, {"board", "-x", "-u", "-n"}).exit_code, 0);
    EXPECT_TRUE(dir.exists("Bbs/New/$EMPTY$.DIR"));
    EXPECT_EQ(dir.read_bytes("Bbs/Newer/Base/Two.pxd").size(), 256u);
  }
}
