// The places a commit record and a backup set name: a host path below the control file's folder
// or a drive's root, worked out from the paths' text alone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "host/kept_places.h"
#include "test_support.h"

namespace {

TEST(BoardPlaces, NameAPathBelowTheControlFileOrADriveRootAndNothingElse) {
  kelp_test::ScratchDir dir;  // the current directory: the root of every unmapped drive
  const std::string here = dir.path().string();
  ::setenv("KELP_DRIVE_C", "/srv/bbs/", 1);  // a trailing slash is no part of the root
  ::setenv("KELP_DRIVE_D", "/srv/x/../d", 1);
  const host::BoardPlaces places("/srv/board//ctl/.");
  struct Case {
    std::string host_path;
    std::optional<std::string> place;
  };
  const Case cases[] = {
      {"/srv/board/ctl/board.Prm", "./board.Prm"},
      {"/srv/board/ctl//Bbs/./Menus/MAIN.MNU", "./Bbs/Menus/MAIN.MNU"},
      {"/srv/board/ctl/Bbs/../AREA.DAT", "./AREA.DAT"},
      {"/srv/bbs/Msg/General.pxd", "C:/Msg/General.pxd"},
      {"/srv/d/F/DIR.BBS", "D:/F/DIR.BBS"},
      {"Bbs/ORIGIN", "A:/Bbs/ORIGIN"},  // relative: below the current directory
      {here + "/x/../y", "A:/y"},
      {"/srv/board/ctlx/board.Prm", std::nullopt},  // a longer name is no folder below it
      {"/srv/board/ctl", std::nullopt},             // the folder itself is no file in it
      {"/srv/board/ctl/..", std::nullopt},
      {"/srv/bbs/..", std::nullopt},
      {"/etc/passwd", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(places.place_of(c.host_path), c.place) << c.host_path;
  ::unsetenv("KELP_DRIVE_D");
}

}  // namespace
