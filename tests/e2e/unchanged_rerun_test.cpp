// A second run over the first run's output: what has not changed is not written again, what
// has is.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>

#include "test_support.h"

namespace fs = std::filesystem;
using namespace kelp_test;

namespace {

// The two configurations the test compiles differ only in the Renum Days value of Area 1, so any
// output that differs between them comes from that one setting.
std::string board(const std::string& renum_days) {
  return "System\n  Name Tiny BBS\n  Path System C:\\Bbs\\\n  Path Language Lang\nend\n"
         "Equipment\nend\nMatrix\n  Address 2:250/1\nend\n"
         "Session\n  Area Data Area.Dat\n  Area Index Area.Idx\n  Menu Path Menus\nend\n"
         "Language\n  Language English\nend\nColours\nend\n"
         "Area 1\n  Type Plexa\n  EchoMail Msg\\Echo\n  Renum Days " + renum_days +
         "\n  Download Files\\Gen\nend\n"
         "Area 2\n  Local Msg\\Local\n  Origin 0 Elsewhere\nend\n"
         "Menu MAIN START\n  Goodbye Twit \"Goodbye\" \"G\"\nend\n";
}

// Both fields are needed: a file replaced by a rename gets another inode, while one written in
// place keeps its inode but gets a new time.
struct Stamp {
  ino_t inode;
  fs::file_time_type time;
  bool operator==(const Stamp&) const = default;
};

// Every file below the folder with its inode and time, after putting its time a day back.
std::map<std::string, Stamp> aged_files(const ScratchDir& dir) {
  std::map<std::string, Stamp> files;
  for (const auto& e : fs::recursive_directory_iterator(dir.path())) {
    if (!e.is_regular_file()) continue;
    // Without the day's shift, a rewrite soon after the first run could carry the same time on a
    // coarse clock and pass as untouched.
    fs::last_write_time(e.path(), e.last_write_time() - std::chrono::hours(24));
    struct stat st;
    ::stat(e.path().c_str(), &st);
    files[fs::relative(e.path(), dir.path()).string()] = {st.st_ino, e.last_write_time()};
  }
  return files;
}

// Stamps the names in before again without ageing them. A file that has since appeared is not
// looked at, and one that has gone makes last_write_time throw, which fails the test.
std::map<std::string, Stamp> files_now(const ScratchDir& dir,
                                       const std::map<std::string, Stamp>& before) {
  std::map<std::string, Stamp> files;
  for (const auto& [name, stamp] : before) {
    struct stat st;
    ::stat((dir.path() / name).c_str(), &st);
    files[name] = {st.st_ino, fs::last_write_time(dir.path() / name)};
  }
  return files;
}

}  // namespace

TEST(UnchangedRerun, OnlyWhatChangedIsWrittenAgain) {
  ScratchDir dir;
  dir.write("Bbs/Lang/English.Ltf", std::string(58, '\0'));
  dir.write("Bbs/Menus/.keep", "");
  dir.write("board.ctl", board("30"));
  ProcessResult first = run_program(KELP_BINARY, {"board", "-x", "-u"});
  ASSERT_EQ(first.exit_code, 0) << first.output;

  std::map<std::string, Stamp> before = aged_files(dir);
  // The comparisons below cover just the names in this map, so an output that was never made would
  // otherwise go unnoticed.
  for (const char* f : {"board.Prm", "Bbs/Area.Dat", "Bbs/Menus/START.MNU", "Bbs/Msg/Echo.pxd",
                        "Bbs/Msg/Local/ORIGIN", "Bbs/SYSTEM02.DAT"})
    EXPECT_TRUE(before.count(f)) << f;
  ProcessResult second = run_program(KELP_BINARY, {"board", "-x", "-u"});
  ASSERT_EQ(second.exit_code, 0) << second.output;
  EXPECT_TRUE(files_now(dir, before) == before);

  // New purge limits: the base's header and the area files change, nothing else does.
  dir.write("board.ctl", board("7"));
  ProcessResult third = run_program(KELP_BINARY, {"board", "-x", "-u"});
  ASSERT_EQ(third.exit_code, 0) << third.output;
  // The stamps from before the second run still serve, as that run was just shown to leave them
  // alone.
  std::map<std::string, Stamp> after = files_now(dir, before);
  for (const auto& [name, stamp] : before) {
    // board.ctl is listed because the test itself rewrote it above.
    bool changed = name == "board.ctl" || name == "Bbs/Msg/Echo.pxd" || name == "Bbs/Area.Dat";
    // Checks both directions: Bbs/Area.Dat must have a new stamp, and board.Prm, which is not
    // listed, must keep its old one.
    EXPECT_EQ(after[name] == stamp, !changed) << name;
  }
}
