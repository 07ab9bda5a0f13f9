// The Opus area files as a compile of Area definitions writes them with -s103 and -s110.
#include <gtest/gtest.h>

#include "../areas/area_fixture.h"

using kelp_test::AreaRun;

namespace {

const char* AREAS =
    "Area 5\n"
    "  Local Msg\\Chat\n"
    "  MsgInfo General chat\n"
    "  Download \\Files\\Down\n"
    "  FileInfo Chat files\n"
    "  Origin 2 Chat corner\n"
    "End\n"
    "Area 123\n"
    "  EchoMail Msg\\Big\n"
    "  MsgInfo Big echo\n"
    "  Origin 0 Big echo corner\n"
    "End\n"
    "Area 12\n"
    "  Local Msg\\Twelve\n"
    "  MsgAccess hidden\n"
    "  FileAccess sysop/1\n"
    "End\n"
    "Area 7\n"
    "  Local Msg\\Seven\n"
    "  FileList \\Files\\List.Txt\n"
    "  MsgInfo Not for Opus\n"
    "End\n";

}  // namespace

TEST(OpusAreaCompile, EveryAreaGetsItsFiles) {
  AreaRun r;
  r.state.options.make_opus103 = true;
  r.state.options.make_opus110 = true;
  r.dir.write("Files/Down/.keep", "");
  ASSERT_EQ(r.compile(AREAS), 0) << r.run.output;

  std::vector<uint8_t> bbs = r.dir.read_bytes("Bbs/SYSTEM 5.BBS");
  ASSERT_EQ(bbs.size(), 212u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bbs[0x04])), "C:\\Bbs\\Msg\\Chat\\");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bbs[0xA4])), "C:\\Files\\Down\\");
  EXPECT_EQ(r.dir.read_bytes("Bbs/SYSTEM05.DAT").size(), 512u);
  EXPECT_EQ(r.dir.read("Bbs/Msg/Chat/DIR.BBS"), "General chat\r\n");
  EXPECT_EQ(r.dir.read("Files/Down/DIR.BBS"), "Chat files\r\n");
  EXPECT_EQ(r.dir.read("Bbs/Msg/Chat/ORIGIN.002"), "Chat corner\r\n");

  // Area 12 has its own files; area 123 takes neither of them but keeps its text files.
  std::vector<uint8_t> twelve = r.dir.read_bytes("Bbs/SYSTEM12.BBS");
  ASSERT_EQ(twelve.size(), 212u);
  EXPECT_EQ(twelve[0x02], 10);  // the file area's level, the message area being hidden
  EXPECT_EQ(twelve[0xCE], 0x01);
  std::vector<uint8_t> dat12 = r.dir.read_bytes("Bbs/SYSTEM0c.DAT");
  ASSERT_EQ(dat12.size(), 512u);
  EXPECT_EQ(dat12[0x1C0], 0xE0);
  EXPECT_EQ(dat12[0x110], 0xD0);
  EXPECT_FALSE(r.dir.exists("Bbs/Msg/Twelve/ORIGIN"));  // no Origin statement, no origin file
  EXPECT_EQ(r.dir.read("Bbs/Msg/Big/DIR.BBS"), "Big echo\r\n");
  EXPECT_EQ(r.dir.read("Bbs/Msg/Big/ORIGIN"), "Big echo corner\r\n");

  // An area with a file list gets no Opus files at all.
  EXPECT_FALSE(r.dir.exists("Bbs/SYSTEM 7.BBS"));
  EXPECT_FALSE(r.dir.exists("Bbs/SYSTEM07.DAT"));
  EXPECT_FALSE(r.dir.exists("Bbs/Msg/Seven/DIR.BBS"));
}

TEST(OpusAreaCompile, OnlyTheRequestedKind) {
  AreaRun r;
  r.state.options.make_opus110 = true;
  ASSERT_EQ(r.compile(AREAS), 0) << r.run.output;
  EXPECT_TRUE(r.dir.exists("Bbs/SYSTEM05.DAT"));
  EXPECT_TRUE(r.dir.exists("Bbs/Msg/Chat/ORIGIN.002"));
  EXPECT_FALSE(r.dir.exists("Bbs/SYSTEM 5.BBS"));
  EXPECT_FALSE(r.dir.exists("Bbs/Msg/Chat/DIR.BBS"));

  AreaRun plain;
  ASSERT_EQ(plain.compile(AREAS), 0) << plain.run.output;
  EXPECT_FALSE(plain.dir.exists("Bbs/SYSTEM05.DAT"));
  EXPECT_FALSE(plain.dir.exists("Bbs/Msg/Chat/ORIGIN.002"));
}
