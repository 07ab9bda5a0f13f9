// The host layer on real folders: drive mapping, case-insensitive lookup, atomic outputs.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>

#include "host/files.h"
#include "host/host_path.h"
#include "test_support.h"

namespace fs = std::filesystem;
using kelp_test::ScratchDir;

namespace {
int entry_count(const fs::path& dir) {
  int n = 0;
  for ([[maybe_unused]] auto& e : fs::directory_iterator(dir)) ++n;
  return n;
}
}  // namespace

TEST(HostPath, DrivesSeparatorsAndCaseInsensitiveLookup) {
  ScratchDir dir;
  dir.write("Bbs/Msg/Area1/readme", "x");
  dir.write("d-root/Files/list", "y");
  ::setenv("KELP_DRIVE_D", (dir.path() / "d-root").c_str(), 1);
  const std::string c = dir.path().string();
  struct Case {
    std::string dos, host;
  };
  const Case cases[] = {
      {"C:\\Bbs\\Msg\\", c + "/Bbs/Msg"},
      {"c:\\BBS\\msg\\AREA1\\README", c + "/Bbs/Msg/Area1/readme"},
      {"\\bbs/MSG", c + "/Bbs/Msg"},                       // no drive: C:'s root
      {"bbs\\msg", "Bbs/Msg"},                             // relative: the current directory
      {"D:\\FILES\\LIST", (dir.path() / "d-root").string() + "/Files/list"},
      {"C:\\Bbs\\New\\Deeper\\Name", c + "/Bbs/New/Deeper/Name"},  // missing parts as written
      {"C:\\Bbs\\Msg\\README.", c + "/Bbs/Msg/README"},   // a trailing dot ends the name
      {"C:\\..\\..\\Bbs\\.\\x\\..\\msg", c + "/Bbs/Msg"},  // never above the drive's root
      {"\\..\\etc", c + "/etc"},
      {"..\\other\\..\\up", "up"},  // relative: from the current dir, which is C:'s root
  };
  for (const Case& k : cases) EXPECT_EQ(host::resolve_dos_path(k.dos).path, k.host) << k.dos;
  ::unsetenv("KELP_DRIVE_D");
  EXPECT_EQ(host::resolve_dos_path("D:\\Files").path, "Files");  // unmapped: the current dir
}

TEST(HostPath, RelativePathsClimbNoHigherThanTheRootOfC) {
  ScratchDir dir;
  dir.write("Bbs/Ctl/board.ctl", "x");
  std::filesystem::current_path(dir.path() / "Bbs/Ctl");
  EXPECT_EQ(host::resolve_dos_path("..\\common.ctl").path, "../common.ctl");
  EXPECT_EQ(host::resolve_dos_path("..\\..\\..\\..\\x").path, "../../x");
  ::setenv("KELP_DRIVE_C", (dir.path() / "Bbs/Ctl").c_str(), 1);
  EXPECT_EQ(host::resolve_dos_path("..\\x").path, "x");
  std::filesystem::current_path(dir.path());  // outside C:'s root now: no climbing at all
  EXPECT_EQ(host::resolve_dos_path("..\\..\\x").path, "x");
}

TEST(HostPath, ExactMatchWinsOverCaseVariants) {
  ScratchDir dir;
  dir.write("menu/a", "lower");
  dir.write("MENU/a", "upper");
  EXPECT_EQ(host::resolve_dos_path("C:\\MENU\\A").path, dir.path().string() + "/MENU/a");
  EXPECT_EQ(host::resolve_dos_path("C:\\menu\\a").path, dir.path().string() + "/menu/a");
  EXPECT_EQ(host::resolve_host_path("menu/A").path, "menu/a");
  EXPECT_EQ(host::resolve_host_path("board.Ctl").path, "board.Ctl");  // missing: as given
}

TEST(HostFiles, ExistenceTellsFilesFromDirectories) {
  ScratchDir dir;
  dir.write("Bbs/file.txt", "x");
  EXPECT_TRUE(host::is_directory(host::resolve_dos_path("C:\\bbs")));
  EXPECT_FALSE(host::is_regular_file(host::resolve_dos_path("C:\\bbs")));
  EXPECT_TRUE(host::is_regular_file(host::resolve_dos_path("C:\\BBS\\FILE.TXT")));
  EXPECT_FALSE(host::is_directory(host::resolve_dos_path("C:\\BBS\\FILE.TXT")));
  EXPECT_TRUE(host::make_directory(host::resolve_dos_path("C:\\Bbs\\New")));
  EXPECT_TRUE(fs::is_directory(dir.path() / "Bbs/New"));
}

// Only "no such file" is absence. A path that cannot be looked at (here a link to itself) is
// an error carrying the path, never taken for a missing file: an append would otherwise start
// the file afresh and drop its older records.
TEST(HostFiles, OnlyNoSuchFileMeansAbsent) {
  ScratchDir dir;
  dir.write("Bbs/file.txt", "x");
  fs::create_symlink("Loop", dir.path() / "Bbs/Loop");
  EXPECT_FALSE(host::is_regular_file(host::resolve_dos_path("C:\\Bbs\\Missing")));
  EXPECT_FALSE(host::is_directory(host::resolve_dos_path("C:\\Bbs\\file.txt\\Below")));
  EXPECT_FALSE(host::make_directory(host::resolve_dos_path("C:\\Bbs")));
  try {
    host::is_regular_file(host::resolve_dos_path("C:\\Bbs\\loop"));
    ADD_FAILURE() << "no error for a path that cannot be looked at";
  } catch (const host::FileError& e) {
    EXPECT_EQ(e.error, ELOOP);
    EXPECT_EQ(e.path.shown, "C:\\Bbs\\loop");
  }
  EXPECT_THROW(host::is_directory(host::resolve_dos_path("C:\\Bbs\\Loop\\In")), host::FileError);
  EXPECT_THROW(host::make_directory(host::resolve_dos_path("C:\\Bbs\\Loop\\In")), host::FileError);
  // A file that cannot be looked at is no file to read; a link in an output's place, even one
  // that loops, is replaced and not followed.
  std::optional<host::OutputFile> over_loop =
      host::OutputFile::create(host::resolve_dos_path("C:\\Bbs\\Loop"));
  ASSERT_TRUE(over_loop.has_value());
  EXPECT_TRUE(over_loop->replaces_link());
  EXPECT_FALSE(host::read_text_file(host::resolve_dos_path("C:\\Bbs\\Loop")).has_value());
}

// Such a fault ends the run, naming the path as the control file does, with the host's words.
TEST(HostFiles, AFaultEndsTheRunNamingTheDosPath) {
  ScratchDir dir;
  fs::create_directories(dir.path() / "Bbs");
  fs::create_symlink("Loop", dir.path() / "Bbs/Loop");
  dir.write("board.ctl", "System\n  Path System C:\\Bbs\\Loop\\Sys\\\nend\n");
  kelp_test::CapturedRun run;
  EXPECT_EQ(kelp_test::run_in_process(run, {"board", "-p", "-u"}), 1);
  EXPECT_TRUE(run.output.ends_with(
      "\n\aError!  Can't access `C:\\Bbs\\Loop\\Sys': Too many levels of symbolic links.\n"))
      << run.output;
}

// Temporaries of kelp's own naming that a stopped run left beside a target go when the target
// is written next; other files beside it, temporaries of other targets, and a link or folder
// of a temporary's name, stay.
TEST(OutputFile, StaleTemporariesOfTheTargetAreRemoved) {
  ScratchDir dir;
  for (const char* name : {".AREA.DAT.kelp-a1B2c3", ".AREA.DAT.kelp-zzzzzz", ".MENU.MNU.kelp-a1B2c3",
                           ".AREA.DAT.kelp-short", "AREA.DAT.kelp-a1B2c3", ".AREA.DAT.kelp-a1B2c3x"})
    dir.write(std::string("Bbs/") + name, "left");
  fs::create_symlink(dir.path() / "Bbs/.MENU.MNU.kelp-a1B2c3", dir.path() / "Bbs/.AREA.DAT.kelp-link00");
  dir.write("Bbs/.AREA.DAT.kelp-folder/in", "");
  auto out = host::OutputFile::create(host::resolve_dos_path("C:\\Bbs\\AREA.DAT"));
  ASSERT_TRUE(out.has_value());
  std::set<std::string> left;
  for (auto& e : fs::directory_iterator(dir.path() / "Bbs")) left.insert(e.path().filename());
  EXPECT_EQ(left, (std::set<std::string>{".MENU.MNU.kelp-a1B2c3", ".AREA.DAT.kelp-short",
                                         "AREA.DAT.kelp-a1B2c3", ".AREA.DAT.kelp-a1B2c3x",
                                         ".AREA.DAT.kelp-link00", ".AREA.DAT.kelp-folder"}));
}

TEST(HostFiles, ControlFileTextMode) {
  ScratchDir dir;
  dir.write("a.ctl", std::string("one\r\ntwo\rx\n\x1a" "after\n", 16));
  EXPECT_EQ(*host::read_text_file(host::resolve_host_path("A.CTL")), "one\ntwox\n");
  EXPECT_FALSE(host::read_text_file(host::resolve_host_path("missing.ctl")).has_value());
  // Neither a folder nor a FIFO is a control file: refused at once, never waited on.
  fs::create_directories(dir.path() / "folder.ctl");
  ASSERT_EQ(::mkfifo((dir.path() / "fifo.ctl").c_str(), 0600), 0);
  EXPECT_FALSE(host::read_text_file(host::resolve_host_path("folder.ctl")).has_value());
  EXPECT_FALSE(host::read_text_file(host::resolve_host_path("fifo.ctl")).has_value());
  EXPECT_FALSE(host::read_file(host::resolve_host_path("fifo.ctl")).has_value());
}

TEST(OutputFile, CommitReplacesTheCaseVariantEntry) {
  ScratchDir dir;
  dir.write("BOARD.PRM", "old");
  auto out = host::OutputFile::create(host::resolve_host_path("board.Prm"));
  ASSERT_TRUE(out.has_value());
  out->write(std::string_view("new content"));
  out->write_at(0, std::vector<uint8_t>{'N'});
  EXPECT_EQ(dir.read("BOARD.PRM"), "old");  // nothing shows before the commit
  ASSERT_TRUE(out->commit());
  EXPECT_EQ(dir.read("BOARD.PRM"), "New content");
  EXPECT_FALSE(dir.exists("board.Prm"));
  EXPECT_EQ(entry_count(dir.path()), 1);  // no temporary left behind
}

TEST(OutputFile, DiscardedWithoutCommitLeavesTheOlderFileWhole) {
  ScratchDir dir;
  dir.write("Bbs/AREA.DAT", "older areas");
  {
    auto out = host::OutputFile::create(host::resolve_dos_path("C:\\Bbs\\Area.Dat"));
    ASSERT_TRUE(out.has_value());
    out->write(std::string_view("half"));
    // Nothing beside it while it is written: a stopped run leaves none.
    EXPECT_EQ(entry_count(dir.path() / "Bbs"), 1);
  }  // as a fatal error unwinds the run
  EXPECT_EQ(dir.read("Bbs/AREA.DAT"), "older areas");
  EXPECT_EQ(entry_count(dir.path() / "Bbs"), 1);
  EXPECT_FALSE(host::OutputFile::create(host::resolve_dos_path("C:\\NoSuchDir\\X")).has_value());
}

// The temporary sibling must not be what makes a long but valid name impossible to write.
TEST(OutputFile, ANameNearTheHostLimitCanStillBeWritten) {
  ScratchDir dir;
  const std::string name(250, 'm');
  auto out = host::OutputFile::create(host::HostPath{name});
  ASSERT_TRUE(out.has_value());
  out->write(std::string_view("menu"));
  ASSERT_TRUE(out->commit());
  EXPECT_EQ(dir.read(name), "menu");
}

TEST(RandomAccessFile, RewritesInPlace) {
  ScratchDir dir;
  dir.write("base.pxd", "0123456789");
  auto f = host::RandomAccessFile::open_existing(host::resolve_dos_path("BASE.PXD"));
  ASSERT_TRUE(f.has_value());
  EXPECT_TRUE(f->write_at(2, std::vector<uint8_t>{'a', 'b'}));
  std::array<uint8_t, 4> head{};
  EXPECT_EQ(f->read_at(0, head), 4u);
  EXPECT_EQ(std::string(head.begin(), head.end()), "01ab");
  EXPECT_TRUE(f->commit());
  f->close();
  EXPECT_EQ(dir.read("base.pxd"), "01ab456789");
  EXPECT_FALSE(host::RandomAccessFile::open_existing(host::resolve_dos_path("none")).has_value());
}
