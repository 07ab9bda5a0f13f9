// Writing the Opus parameter files: record then heap, their messages, and when they are
// written at all.
#include <gtest/gtest.h>

#include "core/prm_heap.h"
#include "formats/opus14_prm_record.h"
#include "formats/opus17_prm_record.h"
#include "opus/opus_prm_files.h"
#include "test_support.h"
#include "opus/opus_state.h"

using kelp_test::CapturedRun;
using kelp_test::run_in_process;
using kelp_test::ScratchDir;

namespace {

std::vector<uint8_t> record_then_heap(std::vector<uint8_t> record, const PrmHeap& heap) {
  record.insert(record.end(), heap.bytes.begin(),
                heap.bytes.begin() + static_cast<ptrdiff_t>(heap.heap_used));
  return record;
}

}  // namespace

TEST(OpusPrmFiles, EachFileIsItsRecordFollowedByTheWholeHeap) {
  ScratchDir dir;
  CapturedRun run;
  RunState& s = run.state;
  s.prm.sysop_name = heap_add_text(s, "Jo Sysop");
  s.prm.system_name = heap_add_text(s, "Kelp Board");
  s.prm.log_file = 0;  // empty: points at the heap's empty string, as in the board's file
  s.opus->opus14_prm_name = "Opus14.Prm";
  s.opus->opus17_prm_name = "C:\\Opus\\Opus17.Prm";
  std::filesystem::create_directory(dir.path() / "opus");  // found whatever its case
  write_opus14_prm_file(s);
  kelp_test::commit_held(s);
  write_opus17_prm_file(s);
  kelp_test::commit_held(s);
  EXPECT_EQ(run.output,
            "\nWriting Opus Version 14 PRM file...\nWriting Opus Version 17 PRM file...");

  std::vector<uint8_t> v14 = dir.read_bytes("Opus14.Prm");
  std::vector<uint8_t> v17 = dir.read_bytes("opus/Opus17.Prm");
  EXPECT_EQ(v14, record_then_heap(encode_record(opus14_from_prm(s.prm)), s.heap));
  EXPECT_EQ(v17, record_then_heap(encode_record(opus17_from_prm(s.prm)), s.heap));
  ASSERT_EQ(v14.size(), 485 + s.heap.heap_used);
  // The heap offset of a text names that text in the file itself.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&v14[485 + s.prm.sysop_name])), "Jo Sysop");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&v17[624 + s.prm.system_name])),
            "Kelp Board");
  EXPECT_EQ(v14[0x1E3] | v14[0x1E4], 0);
}

TEST(OpusPrmFiles, AFileThatCannotBeCreatedIsFatalAndNamesThatFile) {
  ScratchDir dir;
  CapturedRun run;
  run.state.opus->opus14_prm_name = "Opus14.Prm";
  run.state.opus->opus17_prm_name = "C:\\Missing\\Opus17.Prm";
  write_opus14_prm_file(run.state);
  kelp_test::commit_held(run.state);
  EXPECT_THROW(write_opus17_prm_file(run.state), FatalError);
  EXPECT_EQ(run.output,
            "\nWriting Opus Version 14 PRM file...\nWriting Opus Version 17 PRM file..."
            "\n\aError opening `C:\\Missing\\Opus17.Prm' for write!\n" +
                kelp_test::host_note("C:\\Missing\\Opus17.Prm", "Missing/Opus17.Prm"));
  EXPECT_TRUE(dir.exists("Opus14.Prm"));
}

TEST(OpusPrmFiles, WrittenOnlyWithTheParameterFile) {
  ScratchDir dir;
  dir.write("board.Ctl", "version14 Opus14.Prm\nversion17 Opus17.Prm\n");
  {
    CapturedRun run;
    EXPECT_EQ(run_in_process(run, {"board", "-m"}), 0);
    EXPECT_FALSE(dir.exists("Opus14.Prm"));
    EXPECT_FALSE(dir.exists("Opus17.Prm"));
  }
  CapturedRun run;
  // The board's own parameter file lacks its sections: exit code 1, the Opus files written.
  EXPECT_EQ(run_in_process(run, {"board", "-p"}), 1);
  EXPECT_EQ(dir.read_bytes("Opus14.Prm").size(), 485 + run.state.heap.heap_used);
  EXPECT_EQ(dir.read_bytes("Opus17.Prm").size(), 624 + run.state.heap.heap_used);
}

TEST(OpusPrmFiles, TrailingBlanksAreNoPartOfTheFileName) {
  // DOS drops them from a name; the message still shows the name as the control file gave it.
  ScratchDir dir;
  dir.write("board.Ctl", "version14 Opus14.Prm  \t\nversion17 Opus\\Opus17.Prm \n");
  dir.write("Opus/.keep", "");
  CapturedRun run;
  EXPECT_EQ(run_in_process(run, {"board", "-p"}), 1) << run.output;  // no parameter file
  EXPECT_TRUE(dir.exists("Opus14.Prm"));
  EXPECT_TRUE(dir.exists("Opus/Opus17.Prm"));
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir.path())) {
    std::string name = e.path().filename().string();
    EXPECT_NE(name.back(), ' ') << name;
    EXPECT_NE(name.back(), '\t') << name;
  }

  CapturedRun missing;
  missing.state.opus->opus17_prm_name = "C:\\Missing\\Opus17.Prm  ";
  EXPECT_THROW(write_opus17_prm_file(missing.state), FatalError);
  EXPECT_EQ(missing.output,
            "\nWriting Opus Version 17 PRM file..."
            "\n\aError opening `C:\\Missing\\Opus17.Prm  ' for write!\n" +
                kelp_test::host_note("C:\\Missing\\Opus17.Prm", "Missing/Opus17.Prm"));
}
