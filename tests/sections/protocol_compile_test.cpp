// Reader and Protocol sections in whole compiles: their entries in the parameter file, the
// protocol control file the Session section names, and the switches that leave them alone.
#include <gtest/gtest.h>

#include <algorithm>

#include "params/prm_test_support.h"
#include "formats/protocol_record.h"
#include "test_support.h"

using namespace kelp_test;

namespace {

const std::string PROTOCOLS =
    "protocol Zmodem\n type batch\n type errorlevel\n downloadkeyword \"Sent\"\nend\n"
    "protocol\n type batch\nend\n"
    "Protocol Ymodem\nend\n";

// Area generation (on without a switch, or with -a) needs the area index named.
const std::string AREA_FILES = "area data Area.Dat\narea index Area.Idx";

}  // namespace

TEST(ProtocolCompile, ProtocolsAndReaderReachTheParameterFile) {
  ScratchDir dir;
  std::string ctl = required_sections(dir) + section("session", "protocolctl Proto.Ctl\n" + AREA_FILES) +
                    section("reader", "archivers Arc.Ctl\nmax messages 200") + PROTOCOLS;
  Compiled r = compile(ctl, {"-u"});
  ASSERT_EQ(r.exit_code, 0) << r.output;
  EXPECT_EQ(r.text("protocol_name[0]"), "Zmodem");
  EXPECT_EQ(r.text("protocol_name[1]"), "Ymodem");
  EXPECT_EQ(r.field("protocol_flags[0]"), 0xC0);
  EXPECT_EQ(r.field("protocol_flags[1]"), 0);
  EXPECT_EQ(r.text("reader_archivers_file"), "C:\\Bbs\\Arc.Ctl");
  EXPECT_EQ(r.field("reader_message_limit"), 200);
  std::vector<uint8_t> file = dir.read_bytes("Bbs/Proto.Ctl");
  ASSERT_EQ(file.size(), 2 * ProtocolRecord::SIZE);
  EXPECT_EQ(file[0], 0x0B);
  EXPECT_EQ(file[ProtocolRecord::SIZE], 0x01);
  // The parameter file on disk holds the same record.
  std::vector<uint8_t> prm = dir.read_bytes("board.Prm");
  ASSERT_GE(prm.size(), r.record.size());
  EXPECT_TRUE(std::equal(r.record.begin(), r.record.end(), prm.begin()));
}

TEST(ProtocolCompile, WithoutPrmProtocolsAreOnlyParsed) {
  ScratchDir dir;
  dir.write("Bbs/protocol.orv", "old");
  std::string ctl = required_sections(dir) + section("session", AREA_FILES) + PROTOCOLS;
  Compiled r = compile(ctl, {"-a", "-u"});
  ASSERT_EQ(r.exit_code, 0) << r.output;
  EXPECT_EQ(dir.read("Bbs/protocol.orv"), "old");
  EXPECT_EQ(r.field("protocol_name[0]"), 0);
  EXPECT_EQ(r.field("protocol_flags[0]"), 0);
}

TEST(ProtocolCompile, LaterFatalErrorLeavesTheOlderFile) {
  ScratchDir dir;
  dir.write("Bbs/protocol.orv", "old");
  std::string ctl = required_sections(dir) + PROTOCOLS;
  for (int i = 0; i < 15; ++i) ctl += "protocol P" + std::to_string(i) + "\nend\n";
  dir.write("board.Ctl", ctl);
  ProcessResult r = run_program(KELP_BINARY, {"board", "-u"});
  EXPECT_EQ(r.exit_code, 1);
  // Two protocols before the loop and fourteen in it fill the table; P14 is the seventeenth.
  int line = static_cast<int>(std::count(ctl.begin(), ctl.end(), '\n')) + 1;
  EXPECT_NE(r.output.find("\n\aError!  Too many external protocols, line " + std::to_string(line) +
                          ".\n"),
            std::string::npos)
      << r.output;
  EXPECT_EQ(dir.read("Bbs/protocol.orv"), "old");
  EXPECT_EQ(r.output.find("Done!"), std::string::npos);
}
