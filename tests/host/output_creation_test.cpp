// Outputs at creation and at commit: no file made to find out whether one can be, and an
// output whose bytes are already on disk left as it stands.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "host/files.h"
#include "host/host_path.h"
#include "test_support.h"

namespace fs = std::filesystem;
using kelp_test::ScratchDir;

TEST(OutputCreation, NothingIsMadeInTheDirectoryUntilTheCommit) {
  ScratchDir dir;
  dir.write("Bbs/.keep", "");
  int watch = ::inotify_init1(IN_NONBLOCK);
  ASSERT_GE(watch, 0);
  ASSERT_GE(::inotify_add_watch(watch, (dir.path() / "Bbs").c_str(), IN_CREATE | IN_DELETE), 0);
  auto out = host::OutputFile::create(host::resolve_dos_path("C:\\Bbs\\Area.Dat"));
  ASSERT_TRUE(out.has_value());
  char events[4096];
  EXPECT_LT(::read(watch, events, sizeof events), 0);  // no event: nothing made or removed
  ::close(watch);
}

TEST(OutputCreation, ADirectoryThatCannotTakeTheFileIsReportedAtCreation) {
  ScratchDir dir;
  dir.write("Bbs/File", "a file, not a directory");
  for (const char* dos : {"C:\\Missing\\Area.Dat", "C:\\Bbs\\File\\Area.Dat", "C:\\Bbs"})
    EXPECT_FALSE(host::OutputFile::create(host::resolve_dos_path(dos)).has_value()) << dos;
  if (::geteuid() != 0) {  // the superuser may write into a read-only directory
    fs::permissions(dir.path() / "Bbs", fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(host::OutputFile::create(host::resolve_dos_path("C:\\Bbs\\New")).has_value());
    fs::permissions(dir.path() / "Bbs", fs::perms::owner_all);
  }
}

TEST(OutputCreation, UnchangedBytesLeaveTheFileAsItStands) {
  struct Case {
    std::string bytes;
    bool kept;
  };
  for (const Case& k : {Case{"areas", true}, Case{"areaS", false}, Case{"areas!", false},
                        Case{"", false}}) {
    ScratchDir dir;
    dir.write("AREA.DAT", "areas");
    const fs::path file = dir.path() / "AREA.DAT";
    const auto old_time = fs::last_write_time(file) - std::chrono::hours(24);
    fs::last_write_time(file, old_time);
    struct stat before;
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    auto out = host::OutputFile::create(host::resolve_host_path("area.dat"));
    ASSERT_TRUE(out.has_value());
    out->write(k.bytes);
    ASSERT_TRUE(out->commit()) << k.bytes;
    struct stat after;
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    EXPECT_EQ(dir.read("AREA.DAT"), k.bytes);
    EXPECT_EQ(after.st_ino == before.st_ino && fs::last_write_time(file) == old_time, k.kept)
        << k.bytes;
  }
}

TEST(OutputCreation, AReplacedFileKeepsItsModeAndANewOneTakesTheMask) {
  ScratchDir dir;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  // 0666 is wider than the mask lets a new file be: it is set apart from the creation.
  struct Case {
    const char* name;
    int old_mode;  // -1: no file there
    mode_t mode;
  };
  for (const Case& c : {Case{"PRIVATE.DAT", 0600, 0600}, Case{"SHARED.DAT", 0666, 0666},
                        Case{"NEW.DAT", -1, static_cast<mode_t>(0666 & ~mask)}}) {
    if (c.old_mode >= 0) {
      dir.write(c.name, "older");
      ASSERT_EQ(::chmod((dir.path() / c.name).c_str(), static_cast<mode_t>(c.old_mode)), 0);
    }
    auto out = host::OutputFile::create(host::resolve_host_path(c.name));
    ASSERT_TRUE(out.has_value()) << c.name;
    out->write(std::string_view("newer"));
    ASSERT_TRUE(out->commit()) << c.name;
    struct stat st;
    ASSERT_EQ(::stat((dir.path() / c.name).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, c.mode) << c.name;
  }
}
