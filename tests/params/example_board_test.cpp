// The example board shipped in examples/board compiles cleanly with the built program.
#include <gtest/gtest.h>

#include "prm_test_support.h"

using namespace kelp_test;

TEST(ExampleBoard, CompilesWithoutWarningsIntoItsParameterAndColourFiles) {
  ScratchDir dir;
  // The program runs on a copy, so the files it writes do not land in the source tree.
  std::filesystem::copy(std::filesystem::path(KELP_SOURCE_DIR) / "examples/board", dir.path(),
                        std::filesystem::copy_options::recursive);
  ProcessResult r = run_program(KELP_BINARY, {"board", "-u"});
  EXPECT_EQ(r.exit_code, 0) << r.output;
  // Warnings ring the bell, so output without that character had none of them.
  EXPECT_EQ(r.output.find('\a'), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("\n\nDone!\n"), std::string::npos);

  std::vector<uint8_t> prm = dir.read_bytes("board.Prm");
  // The record takes 795 bytes and the heap follows it; decoding a shorter file would be
  // pointless, hence the assertion.
  ASSERT_GT(prm.size(), 795u);
  PrmRecord record = decode_record<PrmRecord>(prm);
  EXPECT_EQ(record.lang_count, 2);
  EXPECT_EQ(heap_string_at(prm, record.sys_path), "C:\\Bbs\\");
  EXPECT_EQ(dir.read_bytes("Bbs/COLOURS.DAT").size(), 52u);
}
