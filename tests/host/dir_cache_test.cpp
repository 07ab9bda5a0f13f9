// The run's cache of directory listings: the same answers as the disk gives, each directory
// read once, and the host layer's own changes carried into the listings.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "host/dir_cache.h"
#include "host/dos_names.h"
#include "host/files.h"
#include "host/folders.h"
#include "host/host_path.h"
#include "test_support.h"

namespace fs = std::filesystem;
using kelp_test::ScratchDir;

TEST(DirCache, AnswersAsTheDiskDoes) {
  for (bool cached : {false, true}) {
    ScratchDir dir;
    for (const char* d : {"menu", "MENU", "Menu", "Only/File.Txt"}) dir.write(std::string(d) + "/x", "");
    std::optional<host::DirCacheScope> scope;
    if (cached) scope.emplace();
    const std::string c = dir.path().string();
    EXPECT_EQ(host::resolve_dos_path("C:\\Menu\\X").path, c + "/Menu/x") << cached;  // exact
    EXPECT_EQ(host::resolve_dos_path("C:\\mENU").path, c + "/MENU") << cached;  // smallest
    EXPECT_EQ(host::resolve_dos_path("C:\\ONLY\\FILE.TXT\\X").path, c + "/Only/File.Txt/x")
        << cached;
    // Below a file nothing is found: the rest stays as written.
    EXPECT_EQ(host::resolve_dos_path("C:\\Only\\File.Txt\\X\\Y").path,
              c + "/Only/File.Txt/x/Y") << cached;
    EXPECT_EQ(host::resolve_host_path("ONLY").path, "Only") << cached;
  }
}

TEST(DirCache, TheRunsOwnChangesKeepTheListingsTrue) {
  ScratchDir dir;
  dir.write("Bbs/.keep", "");
  fs::create_directory_symlink(dir.path() / "Bbs", dir.path() / "Alias");
  host::DirCacheScope scope;
  const std::string bbs = dir.path().string() + "/Bbs";
  EXPECT_EQ(host::resolve_dos_path("C:\\BBS\\MSG\\DIR.BBS").path, bbs + "/MSG/DIR.BBS");
  ASSERT_TRUE(host::make_directory(host::resolve_dos_path("C:\\Bbs\\Msg")));
  auto out = host::OutputFile::create(host::resolve_dos_path("C:\\BBS\\MSG\\Dir.Bbs"));
  ASSERT_TRUE(out.has_value());
  ASSERT_TRUE(out->commit());
  EXPECT_EQ(host::resolve_dos_path("c:\\bbs\\msg\\dir.bbs").path, bbs + "/Msg/Dir.Bbs");
  ASSERT_TRUE(host::remove_file(host::resolve_dos_path("C:\\Bbs\\Msg\\DIR.BBS")));
  EXPECT_EQ(host::resolve_dos_path("c:\\bbs\\msg\\dir.bbs").path, bbs + "/Msg/dir.bbs");
  ASSERT_TRUE(host::RandomAccessFile::create_new(host::resolve_dos_path("C:\\Bbs\\Msg\\Base.pxd")));
  EXPECT_EQ(host::resolve_dos_path("C:\\BBS\\MSG\\BASE.PXD").path, bbs + "/Msg/Base.pxd");
  // One directory under two names shares its listing.
  EXPECT_EQ(host::resolve_dos_path("C:\\Alias\\msg").path, dir.path().string() + "/Alias/Msg");
  ASSERT_TRUE(host::make_directory(host::resolve_dos_path("C:\\Alias\\Made")));
  EXPECT_EQ(host::resolve_dos_path("C:\\Bbs\\MADE").path, bbs + "/Made");
  // A folder is known to be one once met, until the run removes it.
  host::HostPath made = host::resolve_dos_path("C:\\Bbs\\Made");
  EXPECT_TRUE(host::is_directory(made));
  ASSERT_TRUE(host::remove_folder(made));
  EXPECT_FALSE(host::is_directory(made));
  EXPECT_EQ(host::resolve_dos_path("C:\\Bbs\\MADE").path, bbs + "/MADE");
  ASSERT_TRUE(host::make_directory(host::resolve_dos_path("C:\\Bbs\\Made")));
  EXPECT_TRUE(host::is_directory(made));
}

// The folder part of a path is resolved once for the files in it, and again once a listing it
// went through changes: a folder made in another letter case, a name removed, a link's folder
// changed under its other name. Its reduced names are told each time, as a walk would.
TEST(DirCache, AFolderResolvedOnceHoldsUntilAListingOnItsWayChanges) {
  ScratchDir dir;
  dir.write("Bbs/.keep", "");
  fs::create_directory_symlink(dir.path() / "Bbs", dir.path() / "Alias");
  host::DirCacheScope scope;
  std::vector<std::string> reported;
  host::NameReportScope reports(
      [&](const host::NameReport& r) { reported.push_back(r.written); });
  const std::string c = dir.path().string();
  auto resolved = [](const char* dos) { return host::resolve_dos_path(dos).path; };
  EXPECT_EQ(resolved("C:\\BBS\\AREAS\\Programming\\DIR.BBS"), c + "/Bbs/AREAS/Programm/DIR.BBS");
  EXPECT_EQ(resolved("C:\\BBS\\AREAS\\Programming\\FILES.BBS"),
            c + "/Bbs/AREAS/Programm/FILES.BBS");
  EXPECT_EQ(reported, (std::vector<std::string>{"Programming", "Programming"}));
  ASSERT_TRUE(host::make_directory({c + "/Bbs/areas"}));
  EXPECT_EQ(resolved("C:\\BBS\\AREAS\\Programming\\DIR.BBS"), c + "/Bbs/areas/Programm/DIR.BBS");
  ASSERT_TRUE(host::make_directory({c + "/Alias/areas/pROGRAMM"}));
  std::string found;
  ASSERT_TRUE(host::make_marker_file({c + "/Bbs/areas/pROGRAMM/Dir.Bbs"}, found));
  EXPECT_EQ(resolved("C:\\BBS\\AREAS\\Programming\\DIR.BBS"),
            c + "/Bbs/areas/pROGRAMM/Dir.Bbs");
  EXPECT_EQ(resolved("C:\\Alias\\Areas\\Programming\\"), c + "/Alias/areas/pROGRAMM");
  ASSERT_TRUE(host::remove_file({c + "/Bbs/areas/pROGRAMM/Dir.Bbs"}));
  ASSERT_TRUE(host::remove_folder({c + "/Bbs/areas/pROGRAMM"}));
  EXPECT_EQ(resolved("C:\\BBS\\AREAS\\Programming\\DIR.BBS"), c + "/Bbs/areas/Programm/DIR.BBS");
  EXPECT_EQ(resolved("C:\\Alias\\Areas\\Programming\\"), c + "/Alias/areas/Programm");
  EXPECT_EQ(reported.size(), 7u);
}

TEST(DirCache, EachDirectoryIsReadOnceARun) {
  ScratchDir dir;
  dir.write("Bbs/.keep", "");
  const std::string bbs = dir.path().string() + "/Bbs";
  {
    host::DirCacheScope scope;
    EXPECT_EQ(host::resolve_dos_path("C:\\Bbs\\Late").path, bbs + "/Late");
    dir.write("Bbs/LATE", "made by another program during the run");
    EXPECT_EQ(host::resolve_dos_path("C:\\Bbs\\Late").path, bbs + "/Late");
  }
  host::DirCacheScope next_run;
  EXPECT_EQ(host::resolve_dos_path("C:\\Bbs\\Late").path, bbs + "/LATE");
}

// Whether a name is a file or a folder is told from the listing where it can be, and always as
// a stat would tell it, through the run's own changes too.
TEST(DirCache, KindsAreTheDisksOwn) {
  ScratchDir dir;
  dir.write("Bbs/File.Txt", "");
  dir.write("Bbs/Sub/.keep", "");
  fs::create_directory_symlink(dir.path() / "Bbs/Sub", dir.path() / "Bbs/Link");
  const std::string bbs = dir.path().string() + "/Bbs/";
  auto kinds = [&](bool from_host) {
    std::string out;
    for (const char* name : {"File.Txt", "Sub", "Link", "Missing", "File.Txt/", "Sub/", "Link/",
                             "Missing/x", "File.Txt/x", "Sub/.keep", "Renamed", "Made.Dat"}) {
      const std::string path = bbs + name;
      bool folder = from_host ? host::is_directory({path}) : fs::is_directory(path);
      bool file = from_host ? host::is_regular_file({path}) : fs::is_regular_file(path);
      out += std::string(name) + (folder ? ":d " : file ? ":f " : ":- ");
    }
    return out;
  };
  host::DirCacheScope scope;
  EXPECT_EQ(host::find_entry(bbs, "file.txt"), "File.Txt");  // the listing is read
  EXPECT_EQ(kinds(true), kinds(false));
  // A folder made where a file was, a file renamed, an output put in place.
  ASSERT_TRUE(host::remove_file({bbs + "File.Txt"}));
  ASSERT_TRUE(host::make_directory({bbs + "File.Txt"}));
  std::string found;
  ASSERT_TRUE(host::make_marker_file({bbs + "New"}, found));
  ASSERT_TRUE(host::rename_file({bbs + "New"}, {bbs + "Renamed"}));
  auto out = host::OutputFile::create({bbs + "Made.Dat"});
  ASSERT_TRUE(out.has_value());
  ASSERT_TRUE(out->commit());
  EXPECT_EQ(kinds(true), kinds(false));
}
