// A run of the built kelp killed with SIGKILL between its commit record and its last rename:
// every output is then its whole older or whole newer version, and the next run (even one
// whose control file is fatal at once) finishes the commit first, so that every output is new
// and AREA.DAT in step with its index.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>

#include "test_support.h"

using namespace kelp_test;

namespace {

namespace fs = std::filesystem;

const char* const NEW_AREA =
    "Area 3\n  MsgName THIRD\n  MsgInfo A third area\n  Local Msg\\Third\n  Access Normal\n"
    "  Download Files\\General\nend\n";

// Every file of the board by its bytes; kelp's own files beside the control file left out.
std::map<std::string, std::string> files_of(const ScratchDir& dir) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(dir.path())) {
    std::string rel = fs::relative(e.path(), dir.path()).string();
    if (rel.starts_with("board.kelp-") || !e.is_regular_file()) continue;
    out[rel] = dir.read(rel);
  }
  return out;
}

// The example board compiled once, then its areas.ctl given a new area.
void lay_board(const ScratchDir& dir) {
  fs::copy(fs::path(KELP_SOURCE_DIR) / "examples/board", dir.path(), fs::copy_options::recursive);
  ASSERT_EQ(run_program(KELP_BINARY, {"board", "-x", "-u"}).exit_code, 0);
  dir.write("areas.ctl", dir.read("areas.ctl") + NEW_AREA);
}

ProcessResult compile_killed_after(long renames) {
  ::setenv("KELP_TEST_KILL_AFTER_RENAMES", std::to_string(renames).c_str(), 1);
  ProcessResult r = run_program(KELP_BINARY, {"board", "-x", "-u"});
  ::unsetenv("KELP_TEST_KILL_AFTER_RENAMES");
  return r;
}

size_t count_of(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

void expect_areas_in_step(const ScratchDir& dir, size_t areas) {
  EXPECT_EQ(dir.read("Bbs/Area.Dat").size(), areas * 0x460);
  EXPECT_EQ(dir.read("Bbs/Area.Idx").size(), areas * 10);
  EXPECT_EQ(dir.read("Bbs/Area.NDX").size(), areas * 14);
}

}  // namespace

TEST(CommitKill, AKillBetweenTheRecordAndTheLastRenameIsFinishedByTheNextRun) {
  std::map<std::string, std::string> older, newer;
  {
    ScratchDir dir;
    lay_board(dir);
    older = files_of(dir);
    ASSERT_EQ(run_program(KELP_BINARY, {"board", "-x", "-u"}).exit_code, 0);
    newer = files_of(dir);
    expect_areas_in_step(dir, 5);
  }
  size_t renames = 0;
  auto kill_after = [&](size_t k) {
    SCOPED_TRACE("killed after " + std::to_string(k) + " renames");
    ScratchDir dir;
    lay_board(dir);
    ProcessResult killed = compile_killed_after(static_cast<long>(k));
    EXPECT_NE(killed.exit_code, 0) << killed.output;
    ASSERT_TRUE(dir.exists("board.kelp-commit"));
    if (k == 0) renames = count_of(dir.read("board.kelp-commit"), "\nrename\t");
    // Each file whole, in its older or its newer version, beside the temporaries still to go.
    for (const auto& [name, bytes] : files_of(dir)) {
      if (name.find(".kelp-") != std::string::npos) continue;
      bool old_one = older.contains(name) && older.at(name) == bytes;
      EXPECT_TRUE(old_one || (newer.contains(name) && newer.at(name) == bytes)) << name;
    }

    // A run that stops at its first line still puts the stopped run's files in place first.
    std::string ctl = dir.read("board.ctl");
    dir.write("board.ctl", "include Missing.ctl\n" + ctl);
    ProcessResult next = run_program(KELP_BINARY, {"board", "-x", "-u"});
    EXPECT_EQ(next.exit_code, 1);
    std::string note =
        k < renames ? cformat("\nNote: the run before this one stopped while putting its files "
                              "in place; the other %zu of its %zu %s in place now "
                              "(board.kelp-commit).\n",
                              renames - k, renames, renames - k == 1 ? "is" : "are")
                    : cformat("\nNote: the run before this one stopped after putting its %zu "
                              "files in place; its record is removed (board.kelp-commit).\n",
                              renames);
    EXPECT_NE(next.output.find(note), std::string::npos) << next.output;
    dir.write("board.ctl", ctl);
    std::map<std::string, std::string> after = files_of(dir);
    EXPECT_EQ(after, newer);
    expect_areas_in_step(dir, 5);
    EXPECT_FALSE(dir.exists("board.kelp-commit"));
  };
  kill_after(0);
  ASSERT_GT(renames, 4u);
  for (size_t k : {size_t{1}, renames / 2, renames - 1, renames}) kill_after(k);
}
