// The example board back from its compiled files: through the built programs, as a sysop
// would run them, once as one control file and once split into its parts.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "board_round_trip.h"
#include "test_support.h"

namespace fs = std::filesystem;
using recover_test::file_differences;
using recover_test::find_ignoring_case;

namespace {

// The target tree must not hold these files yet, because copy_file throws when its target exists;
// each caller passes a directory of its own.
void copy_inputs(const fs::path& to, bool with_ctl) {
  fs::path from = fs::path(KELP_SOURCE_DIR) / "examples" / "board";
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(from)) {
    if (!e.is_regular_file() || (!with_ctl && e.path().extension() == ".ctl")) continue;
    fs::path target = to / fs::relative(e.path(), from);
    fs::create_directories(target.parent_path());
    fs::copy_file(e.path(), target);
  }
}

// The current directory and KELP_DRIVE_C stay on this tree after the return, so a caller that
// needs another tree next has to set both again.
kelp_test::ProcessResult kelp_in(const fs::path& tree) {
  fs::current_path(tree);
  ::setenv("KELP_DRIVE_C", tree.c_str(), 1);
  return kelp_test::run_program(KELP_BINARY, {"board", "-x", "-u"});
}

}  // namespace

TEST(ExampleBoardRoundTrip, SplitControlFileCompilesBackIntoTheSameBoard) {
  kelp_test::ScratchDir scratch;
  fs::path first = scratch.path() / "first";
  copy_inputs(first, true);
  // Must be taken before the compile, or the outputs could not be told from the inputs.
  auto before = recover_test::tree_files(first);
  ASSERT_EQ(kelp_in(first).exit_code, 0);
  std::vector<std::string> outputs =
      recover_test::written_files(before, recover_test::tree_files(first));

  for (bool split : {true, false}) {
    SCOPED_TRACE(split ? "--split" : "--ctl");
    fs::path second = scratch.path() / (split ? "split" : "whole");
    copy_inputs(second, false);
    // The pass before this one ended in its own second tree, so both settings go back to the first
    // tree, where the compiled board.Prm lies.
    fs::current_path(first);
    ::setenv("KELP_DRIVE_C", first.c_str(), 1);
    kelp_test::ProcessResult dumped =
        split ? kelp_test::run_program(KELPDUMP_BINARY,
                                       {"--ctl", "board.Prm", "--split", second.string()})
              : kelp_test::run_program(KELPDUMP_BINARY, {"--ctl", "board.Prm"});
    ASSERT_EQ(dumped.exit_code, 0) << dumped.output;
    if (split) {
      EXPECT_EQ(dumped.output, "");
      for (const char* part : {"system.ctl", "session.ctl", "language.ctl", "areas.ctl",
                               "reader.ctl", "protocol.ctl", "menus.ctl"})
        EXPECT_TRUE(fs::exists(second / part)) << part;
    } else {
      // Without --split the control file is the program's console output, and whatever it prints
      // becomes part of board.ctl.
      std::ofstream(second / "board.ctl", std::ios::binary) << dumped.output;
    }
    kelp_test::ProcessResult again = kelp_in(second);
    ASSERT_EQ(again.exit_code, 0) << again.output;
    // A bell character in the output fails the test even though the exit code was 0.
    EXPECT_EQ(again.output.find('\a'), std::string::npos) << again.output;
    // The example board stores each text once: its files come back byte for byte, the heap
    // of its parameter files included.
    const auto originals = recover_test::tree_files(first);
    for (const std::string& file : outputs) {
      fs::path again_file = find_ignoring_case(second, file);
      // Field differences come first because they say what changed. The byte comparison after them
      // is stricter: it also catches the heap and string area sizes that file_differences leaves
      // out. Comparing inside EXPECT_TRUE keeps the binary contents out of the failure message.
      for (const std::string& d : file_differences(first / file, again_file))
        ADD_FAILURE() << file << ": " << d;
      std::ifstream in(again_file, std::ios::binary);
      EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(in), {}) == originals.at(file))
          << file << ": the bytes differ";
    }
  }
  // Every kind of output is among those compared.
  for (const char* file :
       {"board.Prm", "Opus14.Prm", "Opus17.Prm", "Bbs/COLOURS.DAT", "Bbs/Area.Dat", "Bbs/Area.Idx",
        "Bbs/MSGALIAS.DAT", "Bbs/Menus/START.MNU", "Bbs/protocol.orv", "Bbs/SYSTEM 1.BBS",
        "Bbs/Msg/Program.pxd"})
    EXPECT_TRUE(std::count(outputs.begin(), outputs.end(), file)) << file;
}
