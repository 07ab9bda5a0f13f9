// Marker files and the lock file are made or opened only as ordinary files of their own: what
// else stands at their place (a link, also one to nowhere, a FIFO, a folder) is named and left
// as it is, and a marker that is there keeps its bytes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "host/file_lock.h"
#include "host/files.h"
#include "test_support.h"

using namespace kelp_test;
namespace fs = std::filesystem;

namespace {

struct Planted {
  const char* name;
  void (*plant)(const fs::path& at, const fs::path& victim);
  const char* found;
};
const Planted PLANTED[] = {
    {"link to a file", [](const fs::path& at, const fs::path& v) { fs::create_symlink(v, at); },
     "a symbolic link"},
    {"link to nowhere",
     [](const fs::path& at, const fs::path& v) { fs::create_symlink(v.string() + ".d/x", at); },
     "a symbolic link"},
    {"FIFO", [](const fs::path& at, const fs::path&) { ASSERT_EQ(::mkfifo(at.c_str(), 0666), 0); },
     "a FIFO"},
    {"folder", [](const fs::path& at, const fs::path&) { fs::create_directory(at); }, "a folder"},
};

}  // namespace

TEST(MarkerFile, IsMadeEmptyAndAMarkerThereKeepsItsBytes) {
  ScratchDir dir;
  std::string found;
  ASSERT_TRUE(host::make_marker_file({"new.mrk"}, found));
  EXPECT_EQ(dir.read("new.mrk"), "");
  // A marker that is a hard link to another file must not empty that file.
  dir.write("victim", "victim's text");
  fs::create_hard_link(dir.path() / "victim", dir.path() / "kept.mrk");
  EXPECT_TRUE(host::make_marker_file({"kept.mrk"}, found));
  EXPECT_EQ(dir.read("victim"), "victim's text");
}

TEST(MarkerFile, NothingElseAtItsPlaceIsFollowedOrOpened) {
  for (const Planted& p : PLANTED) {
    SCOPED_TRACE(p.name);
    ScratchDir dir;
    dir.write("victim", "victim's text");
    p.plant(dir.path() / "m", dir.path() / "victim");
    std::string found;
    EXPECT_FALSE(host::make_marker_file({"m"}, found));
    EXPECT_EQ(found, p.found);
    EXPECT_EQ(dir.read("victim"), "victim's text");
    EXPECT_FALSE(fs::exists(dir.path() / "victim.d"));
  }
}

TEST(LockFile, OnlyAnOrdinaryFileIsOne) {
  ScratchDir dir;
  EXPECT_FALSE(host::FileLock::open({"absent.lock"}, false).has_value());
  EXPECT_TRUE(host::FileLock::open({"made.lock"}).has_value());
  EXPECT_TRUE(host::FileLock::open({"made.lock"}, false).has_value());
  for (const Planted& p : PLANTED) {
    SCOPED_TRACE(p.name);
    fs::remove_all(dir.path() / "l");
    dir.write("victim", "victim's text");
    p.plant(dir.path() / "l", dir.path() / "victim");
    for (bool create : {true, false}) {
      try {
        host::FileLock::open({"l", "Board/l"}, create);
        ADD_FAILURE() << "taken for a lock file";
      } catch (const host::NotALockFile& e) {
        EXPECT_EQ(e.found, p.found);
        EXPECT_EQ(e.path.shown, "Board/l");
      }
    }
    EXPECT_EQ(dir.read("victim"), "victim's text");
    EXPECT_FALSE(fs::exists(dir.path() / "victim.d"));
  }
}
