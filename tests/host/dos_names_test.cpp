// DOS 8.3 names: what DOS makes of each path component, the host names that follow from it,
// KELP_LONG_NAMES, and what the host layer reports about the names it reduced.
#include "host/dos_names.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <vector>

#include "host/files.h"
#include "host/host_path.h"
#include "test_support.h"

using host::DosNameKind;
using kelp_test::ScratchDir;

TEST(DosName, ReducesAsDosDoes) {
  struct Case {
    std::string component, name;
    DosNameKind kind;
  };
  // The base keeps at most eight characters and the extension three, so GeneralChat.Msg becomes
  // GeneralC.Msg. Names of the kinds blank, bad_character, many_dots and no_base come back
  // unchanged, with only the kind telling them apart.
  const Case cases[] = {
      {"AREA.DAT", "AREA.DAT", DosNameKind::valid},
      {"$TEMP$.$$$", "$TEMP$.$$$", DosNameKind::valid},
      {"Shareware2026", "Sharewar", DosNameKind::cut},
      {"Longname.Text", "Longname.Tex", DosNameKind::cut},
      {"GeneralChat.Msg", "GeneralC.Msg", DosNameKind::cut},
      {"Exactly8.ext", "Exactly8.ext", DosNameKind::valid},
      {"Name. .", "Name", DosNameKind::valid},  // trailing dots and blanks dropped
      {"Trailing ", "Trailing", DosNameKind::valid},
      {"SYSTEM 1.BBS", "SYSTEM 1.BBS", DosNameKind::blank},
      {"a+b", "a+b", DosNameKind::bad_character},
      {"what?.txt", "what?.txt", DosNameKind::bad_character},
      {std::string("ctl\x01"), std::string("ctl\x01"), DosNameKind::bad_character},
      {"archive.tar.gz", "archive.tar.gz", DosNameKind::many_dots},
      {".profile", ".profile", DosNameKind::no_base},
  };
  for (const Case& k : cases) {
    host::DosName dos = host::dos_name(k.component);
    EXPECT_EQ(dos.name, k.name) << k.component;
    EXPECT_EQ(dos.kind, k.kind) << k.component;
  }
  EXPECT_EQ(host::dos_name("a+b").bad, '+');
}

// Lookup and creation use the reduced names, so kelp and a board under DOS see one tree.
TEST(DosName, PathsAreLookedUpAndCreatedUnderTheirDosNames) {
  ScratchDir dir;
  dir.write("Bbs/FILES/sharewar/list", "x");
  const std::string c = dir.path().string();
  // Reduction comes before the lookup: Shareware2026 becomes Sharewar, which then matches the
  // sharewar folder on disk without regard to case.
  EXPECT_EQ(host::resolve_dos_path("C:\\Bbs\\Files\\Shareware2026\\List").path,
            c + "/Bbs/FILES/sharewar/list");
  // There is no Msg folder to match, so the rest keeps its written case, yet each component is
  // still cut.
  EXPECT_EQ(host::resolve_dos_path("C:\\Bbs\\Msg\\GeneralChat\\Longname.Text").path,
            c + "/Bbs/Msg/GeneralC/Longname.Tex");
  EXPECT_EQ(host::resolve_dos_path("C:\\Bbs\\archive.tar.gz").path, c + "/Bbs/archive.tar.gz");
  ASSERT_TRUE(host::make_directory(host::resolve_dos_path("C:\\Bbs\\Programming")));
  EXPECT_TRUE(dir.exists("Bbs/Programm"));

  ::setenv("KELP_LONG_NAMES", "1", 1);
  // With long names on, the uncut Shareware2026 no longer matches sharewar and stays as written,
  // while Files still finds FILES.
  EXPECT_EQ(host::resolve_dos_path("C:\\Bbs\\Files\\Shareware2026").path,
            c + "/Bbs/FILES/Shareware2026");
  ::unsetenv("KELP_LONG_NAMES");
}

TEST(DosName, ReportsWhatItReducedAndUnmappedDrives) {
  ScratchDir dir;
  // Declared outside the block because the callback holds a reference to it and the checks read it
  // after the scope has ended.
  std::vector<host::NameReport> reports;
  {
    host::NameReportScope scope([&](const host::NameReport& r) { reports.push_back(r); });
    // One report comes from this path, for the middle component; Bbs and AREA.DAT are valid names.
    host::resolve_dos_path("C:\\Bbs\\Shareware2026\\AREA.DAT");
    host::resolve_dos_path("C:\\Bbs\\SYSTEM 1.BBS");
    host::resolve_dos_path("D:\\Files");
    ::setenv("KELP_DRIVE_E", dir.path().c_str(), 1);
    host::resolve_dos_path("E:\\Files");
    ::unsetenv("KELP_DRIVE_E");
    ::setenv("KELP_LONG_NAMES", "1", 1);
    // Nothing is cut while long names are on, so this name of fifteen letters gives no report.
    host::resolve_dos_path("C:\\Bbs\\LongerThanEight");
    ::unsetenv("KELP_LONG_NAMES");
  }
  // This name would be cut too, but the scope has ended, so the count below stays at three.
  host::resolve_dos_path("C:\\Bbs\\NobodyListens");
  ASSERT_EQ(reports.size(), 3u);
  EXPECT_EQ(reports[0].kind, host::NameReport::Kind::reduced);
  EXPECT_EQ(reports[0].written, "Shareware2026");
  EXPECT_EQ(reports[0].dos.name, "Sharewar");
  EXPECT_EQ(reports[1].dos.kind, DosNameKind::blank);
  EXPECT_EQ(reports[2].kind, host::NameReport::Kind::unmapped_drive);
  EXPECT_EQ(reports[2].drive, 'D');
  // The report also carries the folder that stands in for the unmapped drive.
  EXPECT_EQ(reports[2].folder, dir.path().string());
}
