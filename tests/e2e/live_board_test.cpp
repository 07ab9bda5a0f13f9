// Changing a live board, through the built programs as a sysop runs them: the exit code of a
// run that could not write an output, --strict, --check, the field diff of kelpdump and of
// --check --diff, and backup sets with --backups and --restore.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "test_support.h"

using namespace kelp_test;

namespace {

namespace fs = std::filesystem;

void copy_example(const ScratchDir& dir) {
  fs::copy(fs::path(KELP_SOURCE_DIR) / "examples/board", dir.path(), fs::copy_options::recursive);
}

// Replaces the first `from` in a file of the board.
void change(const ScratchDir& dir, const std::string& file, const std::string& from,
            const std::string& to) {
  std::string text = dir.read(file);
  size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  dir.write(file, text.replace(at, from.size(), to));
}

// Every entry below the folder: a file by its size and a hash of its bytes, a folder as one,
// and (unless only the bytes count) the modification time of each; the backup sets left out.
std::map<std::string, std::string> snapshot(const ScratchDir& dir, bool with_backups = false,
                                            bool with_times = true) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(dir.path())) {
    std::string rel = fs::relative(e.path(), dir.path()).string();
    if (!with_backups && rel.starts_with("board.kelp-backups")) continue;
    out[rel] = e.is_directory() ? "folder"
                                : std::to_string(e.file_size()) + " " +
                                      std::to_string(std::hash<std::string>{}(dir.read(rel)));
    if (with_times)
      out[rel] += " " + std::to_string(fs::last_write_time(e.path()).time_since_epoch().count());
  }
  return out;
}

size_t backup_sets(const ScratchDir& dir) {
  if (!dir.exists("board.kelp-backups")) return 0;
  size_t n = 0;
  for (const auto& e : fs::directory_iterator(dir.path() / "board.kelp-backups"))
    n += e.is_directory() ? 1 : 0;
  return n;
}

ProcessResult kelp(const std::vector<std::string>& args, const std::string& input = "") {
  return run_program(KELP_BINARY, args, input);
}

}  // namespace

// Each output the run was asked for and did not write ends the run with exit code 1, after
// its message and "Done!" as before.
TEST(LiveBoard, AnOutputNotWrittenEndsTheRunWithExitCodeOne) {
  struct Case {
    std::string file, from, to, message;
  };
  const Case cases[] = {
      {"language.ctl", "Language\n  Language English\n  Language Deutsch\nend\n", "",
       "PRM creation specified, but all sections are not present!"},
      {"areas.ctl", "  Download Files\\General\n", "",
       "Error!  No files path specified for area 1!"},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    copy_example(dir);
    change(dir, c.file, c.from, c.to);
    ProcessResult r = kelp({"board", "-x", "-u"});
    EXPECT_EQ(r.exit_code, 1) << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("\n\nDone!\n"), std::string::npos) << r.output;
  }
}

// --strict: a warning replaces nothing at all, however many outputs changed; without one the
// run is an ordinary one.
TEST(LiveBoard, StrictRunWithAWarningLeavesEveryOlderFileAsItWas) {
  ScratchDir dir;
  copy_example(dir);
  ASSERT_EQ(kelp({"board", "-x", "-u"}).exit_code, 0);
  change(dir, "menus.ctl", "Main Menu", "Main Board");
  change(dir, "system.ctl", "Kelp Harbour BBS", "Kelp Strict BBS");
  change(dir, "reader.ctl", "end", "bogusword\nend");
  // Byte for byte, times aside: the files are compared, not when they were looked at.
  std::map<std::string, std::string> before = snapshot(dir, false, false);
  ProcessResult r = kelp({"board", "-x", "-u", "--strict"});
  EXPECT_EQ(r.exit_code, 1) << r.output;
  EXPECT_NE(r.output.find("\n\nDone!\n\nNote: --strict: 1 warning, so no file was replaced.\n"),
            std::string::npos)
      << r.output;
  EXPECT_EQ(snapshot(dir, false, false), before);
  EXPECT_EQ(backup_sets(dir), 0u);

  change(dir, "reader.ctl", "bogusword\n", "");
  EXPECT_EQ(kelp({"board", "-x", "-u", "--strict"}).exit_code, 0);
  EXPECT_NE(dir.read("Bbs/Menus/MAIN.MNU").find("Main Board"), std::string::npos);
}

// --check changes nothing on disk (no output, directory, message base or temporary; no
// question asked), and lists what a run would do; its exit code is that of a real run.
TEST(LiveBoard, CheckChangesNothingAndListsWhatARunWouldDo) {
  ScratchDir dir;
  copy_example(dir);
  std::map<std::string, std::string> before = snapshot(dir);
  ProcessResult first = kelp({"board", "-x", "-u", "--check"});
  EXPECT_EQ(first.exit_code, 0) << first.output;
  EXPECT_EQ(snapshot(dir), before);
  for (const char* line :
       {"\n  new        C:\\Bbs\\Menus\\MAIN.MNU\n", "\n  new        board.Prm\n",
        "\n  new        C:\\Bbs\\Msg\\Local\\DIR.BBS\n", "\n  new dir    C:\\Bbs\\Files\\General\n",
        "\n  new base   C:\\Bbs\\Msg\\Program\n", "\n  new base   C:\\Bbs\\Msg\\Local\n",
        "\nA run would end with exit code 0.\n"})
    EXPECT_NE(first.output.find(line), std::string::npos) << line << first.output;
  EXPECT_EQ(first.output.find("new dir    C:\\Bbs\\Msg\\Local"), std::string::npos);

  // Without -u nothing is asked: each answer is no, said once, and a real run would warn.
  ProcessResult asked = kelp({"board", "-x", "--check"}, "y\ny\ny\ny\ny\ny\n");
  EXPECT_EQ(asked.output.find("[Y,n]?"), std::string::npos) << asked.output;
  EXPECT_NE(asked.output.find("\nNote: --check asks no questions and takes each answer as no"),
            std::string::npos);
  EXPECT_EQ(asked.exit_code, 1);
  EXPECT_EQ(snapshot(dir), before);

  ASSERT_EQ(kelp({"board", "-x", "-u"}).exit_code, 0);
  change(dir, "menus.ctl", "Main Menu", "Main Board");
  before = snapshot(dir);
  ProcessResult second = kelp({"board", "-x", "-u", "--check", "--diff"});
  EXPECT_EQ(second.exit_code, 0);
  EXPECT_EQ(snapshot(dir), before);
  for (const char* line :
       {"\n  changed    C:\\Bbs\\Menus\\MAIN.MNU\n",
        "\n      C:\\Bbs\\Menus\\MAIN.MNU: title: \"Main Menu\" -> \"Main Board\"\n",
        "\n  unchanged  board.Prm\n", "\n  unchanged  C:\\Bbs\\Area.Dat\n"})
    EXPECT_NE(second.output.find(line), std::string::npos) << line << second.output;
  EXPECT_EQ(second.output.find("new dir"), std::string::npos);
  EXPECT_EQ(second.output.find("new base"), std::string::npos);

  change(dir, "reader.ctl", "end", "bogusword\nend");
  ProcessResult warned = kelp({"board", "-x", "-u", "--check"});
  EXPECT_EQ(warned.exit_code, 1);
  EXPECT_NE(warned.output.find("\nA run would end with exit code 0 (1 warning); --check ends "
                               "with 1 because of the warning.\n"),
            std::string::npos)
      << warned.output;
  ProcessResult strict = kelp({"board", "-x", "-u", "--check", "--strict"});
  EXPECT_EQ(strict.exit_code, 1);
  EXPECT_NE(strict.output.find("\nA run would end with exit code 1 (1 warning).\n"),
            std::string::npos)
      << strict.output;
}

// kelpdump --diff on two compiles of one board: every kind of file, paired by name across two
// folders, only the fields that changed; texts that only moved in their heap are no change.
TEST(LiveBoard, KelpdumpDiffShowsTheChangedFieldsOfEveryKind) {
  ScratchDir dir;
  copy_example(dir);
  ASSERT_EQ(kelp({"board", "-x", "-u"}).exit_code, 0);
  fs::copy(dir.path(), dir.path().parent_path() / (dir.path().filename().string() + "-old"),
           fs::copy_options::recursive);
  std::string old_dir = dir.path().string() + "-old";
  change(dir, "system.ctl", "Kelp Harbour BBS", "Kelp Harbour Board");  // moves later texts
  change(dir, "menus.ctl", "Twit      \"Goodbye\"", "Worthy    \"Goodbye\"");
  change(dir, "areas.ctl", "MsgInfo Local chatter and news", "MsgInfo Local talk");
  change(dir, "protocol.ctl", "DownloadKeyword \"z\"", "DownloadKeyword \"y\"");
  change(dir, "language.ctl", "Menu Name       Yellow", "Menu Name       Green");
  change(dir, "areas.ctl", "Area Sysop\n",
         "Area Extra\n  MsgInfo More\n  Local Msg\\Extra\nend\nArea Sysop\n");
  ASSERT_EQ(kelp({"board", "-x", "-u"}).exit_code, 0);

  ProcessResult r = run_program(KELPDUMP_BINARY, {"--diff", old_dir, dir.path().string()});
  EXPECT_EQ(r.exit_code, 1) << r.output;
  for (const char* line :
       {"\nboard.Prm: system_name: \"Kelp Harbour BBS\" -> \"Kelp Harbour Board\"\n",
        "\nOpus17.Prm: system_name: \"Kelp Harbour BBS\" -> \"Kelp Harbour Board\"\n",
        "\nBbs/Menus/MAIN.MNU: options[11].priv: twit (-2) -> worthy (3)\n",
        "\nBbs/protocol.orv: protocols[0].download_keyword: \"z\" -> \"y\"\n",
        "\nBbs/Msg/Local/DIR.BBS: bytes: \"Local chatter and news\\x0D\\x0A\" -> \"Local "
        "talk\\x0D\\x0A\"\n",
        "\nBbs/Msg/Extra/DIR.BBS: only in "})
    EXPECT_NE(("\n" + r.output).find(line), std::string::npos) << line << r.output;
  for (const char* kind_line :
       {"\nBbs/Area.Dat: ", "\nBbs/Area.Idx: ", "\nBbs/Area.NDX: ", "\nBbs/MSGALIAS.DAT: ",
        "\nBbs/COLOURS.DAT: ", "\nBbs/SYSTEM01.DAT: msg_info: ", "\nOpus14.Prm: system_name: "})
    EXPECT_NE(("\n" + r.output).find(kind_line), std::string::npos) << kind_line << r.output;
  EXPECT_EQ(r.output.find("sys_path"), std::string::npos) << r.output;  // moved, not changed
  EXPECT_EQ(r.output.find("@"), std::string::npos) << r.output;

  // Two files; equal ones; and what cannot be compared.
  ProcessResult one = run_program(
      KELPDUMP_BINARY, {"--diff", old_dir + "/Bbs/Menus/MAIN.MNU", "Bbs/Menus/MAIN.MNU"});
  EXPECT_EQ(one.exit_code, 1);
  EXPECT_EQ(one.output, "Bbs/Menus/MAIN.MNU: options[11].priv: twit (-2) -> worthy (3)\n");
  EXPECT_EQ(run_program(KELPDUMP_BINARY, {"--diff", "Bbs/Menus/MAIN.MNU", "Bbs/Menus/START.MNU"})
                .exit_code,
            0);
  EXPECT_EQ(run_program(KELPDUMP_BINARY, {"--diff", "board.Prm", "Bbs/Menus/MAIN.MNU"}).exit_code,
            2);
  EXPECT_EQ(run_program(KELPDUMP_BINARY, {"--diff", "board.Prm", "Missing.Prm"}).exit_code, 2);
  EXPECT_EQ(run_program(KELPDUMP_BINARY, {"--diff", "board.Prm", "Bbs"}).exit_code, 2);
  fs::remove_all(old_dir);
}

// Backups: one set per run that replaces files, the oldest removed past the limit, none when
// nothing is replaced or backups are off; listed; restored, and the restore undone.
TEST(LiveBoard, BackupSetsAreKeptRotatedListedRestoredAndTheRestoreUndone) {
  ScratchDir dir;
  copy_example(dir);
  ASSERT_EQ(kelp({"board", "-x", "-u"}).exit_code, 0);
  EXPECT_EQ(backup_sets(dir), 0u);  // everything was new
  ASSERT_EQ(kelp({"board", "-x", "-u"}).exit_code, 0);
  EXPECT_EQ(backup_sets(dir), 0u);  // nothing changed

  for (int i = 1; i <= 4; ++i) {
    change(dir, "menus.ctl", i == 1 ? "Main Menu" : "Main " + std::to_string(i - 1),
           "Main " + std::to_string(i));
    ::setenv("KELP_KEEP_BACKUPS", "3", 1);
    ProcessResult r = kelp({"board", "-x", "-u"});
    ::unsetenv("KELP_KEEP_BACKUPS");
    ASSERT_EQ(r.exit_code, 0) << r.output;
    EXPECT_NE(r.output.find("\nNote: the 2 files this run replaced are kept as backup set "),
              std::string::npos)
        << r.output;
  }
  EXPECT_EQ(backup_sets(dir), 3u);
  change(dir, "menus.ctl", "Main 4", "Main 5");
  ASSERT_EQ(kelp({"board", "-x", "-u", "--keep-backups=0"}).exit_code, 0);
  EXPECT_EQ(backup_sets(dir), 3u);  // 0 turns them off; the older sets stay

  change(dir, "menus.ctl", "Main 5", "Main Menu");
  ASSERT_EQ(kelp({"board", "-x", "-u"}).exit_code, 0);
  EXPECT_EQ(backup_sets(dir), 4u);
  std::map<std::string, std::string> snapshot_latest = snapshot(dir, false, false);
  ProcessResult list = kelp({"board", "--backups"});
  EXPECT_EQ(list.exit_code, 0);
  EXPECT_NE(list.output.find(" by compile, 2 files\n  C:\\Bbs\\Menus\\MAIN.MNU: differs from "
                             "today's in 2 fields\n  C:\\Bbs\\Menus\\START.MNU: differs from "
                             "today's in 2 fields\n"),
            std::string::npos)
      << list.output;

  ProcessResult restored = kelp({"board", "--restore"});
  EXPECT_EQ(restored.exit_code, 0) << restored.output;
  EXPECT_NE(dir.read("Bbs/Menus/MAIN.MNU").find("Main 5"), std::string::npos);
  EXPECT_NE(dir.read("Bbs/Menus/START.MNU").find("Main 5"), std::string::npos);
  EXPECT_NE(kelp({"board", "--backups"}).output.find("by restore of "), std::string::npos);

  ASSERT_EQ(kelp({"board", "--restore"}).exit_code, 0);  // the undo
  EXPECT_EQ(snapshot(dir, false, false), snapshot_latest);

  EXPECT_EQ(kelp({"board", "--restore=19990101-000000"}).exit_code, 1);
  EXPECT_EQ(kelp({"board", "--restore", "19990101-000000"}).exit_code, 1);
}

// A restore that cannot write one of its files changes none of them and keeps no set.
TEST(LiveBoard, RestoreThatCannotWriteAFileLeavesEveryFileAsItWas) {
  ScratchDir dir;
  copy_example(dir);
  ASSERT_EQ(kelp({"board", "-x", "-u"}).exit_code, 0);
  change(dir, "menus.ctl", "Main Menu", "Main Board");
  change(dir, "system.ctl", "Kelp Harbour BBS", "Kelp Other BBS");
  ASSERT_EQ(kelp({"board", "-x", "-u"}).exit_code, 0);
  ASSERT_EQ(backup_sets(dir), 1u);
  // START.MNU is now a folder: its older version cannot go back in its place.
  fs::remove(dir.path() / "Bbs/Menus/START.MNU");
  fs::create_directory(dir.path() / "Bbs/Menus/START.MNU");
  std::map<std::string, std::string> before = snapshot(dir, true, false);
  ProcessResult r = kelp({"board", "--restore"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.output.find("no file was changed"), std::string::npos) << r.output;
  EXPECT_EQ(snapshot(dir, true, false), before);
}
