// What kelp keeps beside a board, planted or forged, with a victim file and a victim folder
// outside the board: links in and as the backup folder, CONTENTS lines that lead out of the
// board (with their checksum made good, and without), a CONTENTS cut short, a forged commit
// record. No run of any mode (compile, --check, --backups, --restore, --restore=SET) changes
// the victims or hangs, and each refusal says what it found. As root, and again as an
// unprivileged user who owns the board and the victims. Then the modes and owners of kept
// copies, and a board copied with `cp -a` that is restored and compiled in the copy.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "backups/backup_contents.h"
#include "core/text_fields.h"
#include "test_support.h"

using namespace kelp_test;
namespace fs = std::filesystem;

namespace {

constexpr uid_t UNPRIVILEGED = 65534;  // nobody, and nogroup

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void write_file(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

std::string device_of(const fs::path& folder) {
  struct stat st;
  return ::stat(folder.c_str(), &st) == 0 ? std::to_string(st.st_dev) : "0";
}

// A run of the built kelp on root/board, under a timeout (exit code 124: it hung), as root or
// as nobody.
ProcessResult run_kelp(const fs::path& board, const std::vector<std::string>& switches,
                       bool unprivileged, const std::vector<std::string>& settings = {}) {
  std::vector<std::string> args = {"-k", "2", "20"};
  if (unprivileged)
    for (const char* a : {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"})
      args.push_back(a);
  for (const std::string& a : {std::string("env"), std::string("-C"), board.string(),
                               std::string("KELP_FLUSH=0"), "KELP_DRIVE_C=" + board.string()})
    args.push_back(a);
  args.insert(args.end(), settings.begin(), settings.end());
  args.push_back(KELP_BINARY);
  args.push_back("board");
  args.insert(args.end(), switches.begin(), switches.end());
  return run_program("timeout", args);
}

// Every entry below a folder with its bytes (a link by its target), and its modification
// time: what no run may change outside the board.
std::string tree(const fs::path& root) {
  std::string all;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    all += e.path().string() + "=";
    if (e.is_symlink())
      all += "-> " + fs::read_symlink(e.path()).string();
    else if (e.is_regular_file())
      all += read_file(e.path()) + " " +
             std::to_string(fs::last_write_time(e.path()).time_since_epoch().count());
    all += "\n";
  }
  return all;
}

std::string victims(const fs::path& root) {
  return read_file(root / "victim.txt") + " " +
         std::to_string(fs::last_write_time(root / "victim.txt").time_since_epoch().count()) +
         "\n" + tree(root / "victim");
}

const std::string OLDER_MENU_FROM = "Main Menu";
const std::string OLDER_MENU_TO = "Main Board";

// The example board compiled over an older version of itself, so that it holds one backup
// set, and its control file changed once more, so that a compile replaces files and keeps
// (and rotates) sets; beside it the victims.
void lay_out(const fs::path& root) {
  const fs::path board = root / "board";
  fs::copy(fs::path(KELP_SOURCE_DIR) / "examples/board", board, fs::copy_options::recursive);
  const std::string menus = read_file(board / "menus.ctl");
  std::string older = menus;
  older.replace(older.find(OLDER_MENU_FROM), OLDER_MENU_FROM.size(), OLDER_MENU_TO);
  write_file(board / "menus.ctl", older);
  ProcessResult first = run_kelp(board, {"-x", "-u"}, false);
  ASSERT_EQ(first.exit_code, 0) << first.output;
  write_file(board / "menus.ctl", menus);
  ProcessResult second = run_kelp(board, {"-x", "-u"}, false);
  ASSERT_EQ(second.exit_code, 0) << second.output;
  write_file(board / "menus.ctl", older);
  write_file(root / "victim.txt", "the victim's own text\n");
  fs::create_directories(root / "victim");
  write_file(root / "victim/kept.txt", "kept\n");
}

// The one set lay_out kept.
std::string only_set(const fs::path& board) {
  for (const auto& e : fs::directory_iterator(board / "board.kelp-backups"))
    return e.path().filename().string();
  return "";
}

// Writes the set's CONTENTS anew with `edit` applied, its checksum made good.
void forge_contents(const fs::path& set, const std::function<void(BackupContents&)>& edit) {
  std::string damage;
  std::optional<BackupContents> contents =
      parse_backup_contents(read_file(set / "CONTENTS"), damage);
  ASSERT_TRUE(contents) << damage;
  edit(*contents);
  write_file(set / "CONTENTS", format_backup_contents(*contents));
}

// A file line of the set that names `place` and keeps `kept`.
void forge_file_line(const fs::path& set, const std::string& place, const std::string& device) {
  write_file(set / "009-victim.txt", "forged\n");
  forge_contents(set, [&](BackupContents& c) {
    c.entries.push_back(
        {"009-victim.txt", "C:\\VICTIM", place, std::stoull(device), 7, crc32_hex("forged\n")});
  });
}

struct Says {
  const char* mode;  // compile, --check, --backups, --restore, --restore=SET
  int exit_code;
  std::string text;  // "" for none asked; SET stands for the set's name, ROOT for root's path
};

struct Case {
  const char* name;
  std::function<void(const fs::path& root, const std::string& set)> plant;
  std::vector<Says> says;
};

std::string filled(std::string text, const std::string& set, const fs::path& root) {
  for (size_t at; (at = text.find("SET")) != std::string::npos;) text.replace(at, 3, set);
  for (size_t at; (at = text.find("ROOT")) != std::string::npos;)
    text.replace(at, 4, root.string());
  return text;
}

std::vector<Case> cases() {
  const std::string leads_out = "`./../victim.txt', which leads out of the board";
  return {
      {"the backup folder a link to the victim folder",
       [](const fs::path& root, const std::string&) {
         fs::remove_all(root / "board/board.kelp-backups");
         fs::create_directory_symlink(root / "victim", root / "board/board.kelp-backups");
       },
       {{"compile", 1,
         "\nNote: no backup set could be kept: `board.kelp-backups' is a symbolic link, which "
         "kelp does not follow.\n"},
        {"--backups", 1,
         "kelp: `board.kelp-backups' is a symbolic link, which kelp does not follow; no backup "
         "set is listed.\n"},
        {"--restore", 1,
         "kelp: can't restore: `board.kelp-backups' is a symbolic link, which kelp does not "
         "follow; no file was changed.\n"}}},
      {"links and a foreign file in the backup folder and in an unfinished set",
       [](const fs::path& root, const std::string&) {
         const fs::path backups = root / "board/board.kelp-backups";
         fs::create_directory_symlink(root / "victim", backups / "19990101-000000");
         fs::create_directory_symlink(root / "victim", backups / "link");
         write_file(backups / "notes.txt", "the sysop's\n");
         fs::create_directories(backups / "19990101-000001");
         write_file(backups / "19990101-000001/001-x", "");
         fs::create_symlink(root / "victim.txt", backups / "19990101-000001/002-y");
       },
       {{"compile", 0,
         "\nNote: `board.kelp-backups/19990101-000000' is a symbolic link, not a backup set; kelp "
         "leaves it alone.\n\nNote: `board.kelp-backups/link' is a symbolic link, not a backup "
         "set; kelp leaves it alone.\n\nNote: `board.kelp-backups/notes.txt' is not a backup set "
         "of kelp's; kelp leaves it alone.\n\nNote: backup set 19990101-000001 holds `002-y', "
         "which kelp did not make; kelp leaves the set alone.\n"},
        {"--backups", 0,
         "\nNote: `board.kelp-backups/19990101-000000' is a symbolic link, not a backup set; kelp "
         "leaves it alone.\n"},
        {"--restore", 0, "Restored backup set SET: "}}},
      {"a CONTENTS line with its checksum made good that climbs out with ..",
       [](const fs::path& root, const std::string& set) {
         forge_file_line(root / "board/board.kelp-backups" / set, "./../victim.txt",
                         device_of(root / "board"));
       },
       {{"--backups", 0, "  C:\\VICTIM: not used: it names " + leads_out + "\n"},
        {"--restore", 1,
         "kelp: can't restore set SET: it names " + leads_out + "; no file was changed.\n"},
        {"--restore=SET", 1, "kelp: can't restore set SET: it names " + leads_out}}},
      {"a CONTENTS line with its checksum made good that names a host path",
       [](const fs::path& root, const std::string& set) {
         forge_file_line(root / "board/board.kelp-backups" / set, (root / "victim.txt").string(),
                         device_of(root / "board"));
       },
       {{"--restore", 1,
         "kelp: can't restore set SET: it names `ROOT/victim.txt', which is not a place inside "
         "the board; no file was changed.\n"}}},
      {"a CONTENTS line with its checksum made good that goes through a link",
       [](const fs::path& root, const std::string& set) {
         fs::create_directory_symlink(root / "victim", root / "board/link");
         forge_file_line(root / "board/board.kelp-backups" / set, "C:/link/kept.txt",
                         device_of(root / "victim"));
       },
       {{"--restore", 1,
         "kelp: can't restore set SET: it names `C:/link/kept.txt', whose folder `C:/link' is a "
         "symbolic link; no file was changed.\n"}}},
      {"an absent line with its checksum made good, for a file outside",
       [](const fs::path& root, const std::string& set) {
         forge_contents(root / "board/board.kelp-backups" / set, [&](BackupContents& c) {
           c.entries.push_back({"", "C:\\VICTIM", "./../victim/kept.txt",
                                std::stoull(device_of(root / "victim")), 0, ""});
         });
       },
       {{"--restore", 1,
         "kelp: can't restore set SET: it names `./../victim/kept.txt', which leads out of the "
         "board; no file was changed.\n"}}},
      {"a CONTENTS line on another device than recorded",
       [](const fs::path& root, const std::string& set) {
         forge_contents(root / "board/board.kelp-backups" / set,
                        [](BackupContents& c) { *c.entries[0].device += 1; });
       },
       {{"--restore", 1,
         "whose folder is on another device than when it was recorded; no file "
         "was changed.\n"}}},
      {"a CONTENTS line added without its checksum",
       [](const fs::path& root, const std::string& set) {
         const fs::path contents = root / "board/board.kelp-backups" / set / "CONTENTS";
         std::string text = read_file(contents);
         text.insert(text.rfind("sum\t"), "absent\t\tC:\\VICTIM\t./../victim.txt\t\t\t\n");
         write_file(contents, text);
       },
       {{"compile", 0,
         "\nNote: backup set SET is damaged: its CONTENTS does not match its checksum (it was "
         "changed). kelp neither restores nor removes it; remove the folder "
         "`board.kelp-backups/SET' yourself once you no longer need it.\n"},
        {"--backups", 0, "\nSET  damaged\n  Note: backup set SET is damaged: "},
        {"--restore", 1,
         "kelp: can't restore set SET: it is damaged: its CONTENTS does not match its checksum "
         "(it was changed); no file was changed.\n"}}},
      {"a CONTENTS cut short",
       [](const fs::path& root, const std::string& set) {
         const fs::path contents = root / "board/board.kelp-backups" / set / "CONTENTS";
         std::string text = read_file(contents);
         write_file(contents, text.substr(0, text.size() / 2));
       },
       {{"--restore=SET", 1,
         "kelp: can't restore set SET: it is damaged: its CONTENTS is cut short; no file was "
         "changed.\n"}}},
      {"a kept file changed",
       [](const fs::path& root, const std::string& set) {
         write_file(root / "board/board.kelp-backups" / set / "001-MAIN.MNU", "changed\n");
       },
       {{"--restore", 1,
         "kelp: can't restore set SET: it is damaged: its kept file `001-MAIN.MNU' is not as it "
         "was kept (its size or checksum differs); no file was changed.\n"}}},
      {"a forged commit record that climbs out to a temporary beside the victim",
       [](const fs::path& root, const std::string&) {
         write_file(root / ".victim.txt.kelp-Ab12Cd", "forged\n");
         write_file(root / "board/board.kelp-commit",
                    "kelp commit record\nrename\t./../victim.txt\t.victim.txt.kelp-Ab12Cd\t" +
                        device_of(root) + "\nend\t1\n");
       },
       {{"compile", 1,
         "kelp: can't use `board.kelp-commit', left by a run that stopped: line 2 names "
         "`./../victim.txt', which leads out of the board; no file was changed. Remove it once "
         "you have looked at it.\n"},
        {"--check", 1, "which leads out of the board; no file was changed."},
        {"--restore", 1, "which leads out of the board; no file was changed."}}},
      {"an older kelp's commit record of host paths",
       [](const fs::path& root, const std::string&) {
         write_file(root / ".victim.txt.kelp-Ab12Cd", "forged\n");
         write_file(root / "board/board.kelp-commit",
                    "kelp commit record\nrename\t" + (root / ".victim.txt.kelp-Ab12Cd").string() +
                        "\t" + (root / "victim.txt").string() + "\nend\t1\n");
       },
       {{"compile", 1,
         "kelp: can't use `board.kelp-commit', left by a run that stopped: line 2 is no rename "
         "line of this kelp; no file was changed."}}},
      {"FIFOs as the commit record, as a set's CONTENTS and as a kept file of another set",
       [](const fs::path& root, const std::string& set) {
         const fs::path backups = root / "board/board.kelp-backups";
         fs::copy(backups / set, backups / "19990101-000000");
         fs::remove(backups / "19990101-000000/001-MAIN.MNU");
         ASSERT_EQ(::mkfifo((backups / "19990101-000000/001-MAIN.MNU").c_str(), 0666), 0);
         fs::remove(backups / set / "CONTENTS");
         ASSERT_EQ(::mkfifo((backups / set / "CONTENTS").c_str(), 0666), 0);
         ASSERT_EQ(::mkfifo((root / "board/board.kelp-commit").c_str(), 0666), 0);
       },
       {{"compile", 1,
         "kelp: can't use `board.kelp-commit', left by a run that stopped: it is not a regular "
         "file; no file was changed."},
        {"--backups", 0,
         "\nSET  damaged\n  Note: backup set SET is damaged: its CONTENTS cannot be read."},
        {"--backups", 0,
         "  C:\\Bbs\\Menus\\MAIN.MNU: damaged: its kept file `001-MAIN.MNU' cannot be read\n"}}},
  };
}

std::vector<std::string> switches_of(const std::string& mode, const std::string& set) {
  if (mode == "compile") return {"-x", "-u"};
  if (mode == "--check") return {"-x", "-u", "--check"};
  if (mode == "--restore") return {"-u", "--restore"};
  if (mode == "--restore=SET") return {"-u", "--restore=" + set};
  return {mode};
}

void own_all(const fs::path& root, uid_t user) {
  ASSERT_EQ(::lchown(root.c_str(), user, user), 0);
  for (const auto& e : fs::recursive_directory_iterator(root))
    ASSERT_EQ(::lchown(e.path().c_str(), user, user), 0);
}

void plant_and_run_every_mode(bool unprivileged) {
  ScratchDir dir;
  const fs::path laid_out = dir.path() / "laid-out";
  const fs::path root = dir.path() / "run";
  fs::create_directories(laid_out);
  lay_out(laid_out);
  const std::string set = only_set(laid_out / "board");
  ASSERT_FALSE(set.empty());
  for (const Case& c : cases()) {
    for (const char* mode : {"compile", "--check", "--backups", "--restore", "--restore=SET"}) {
      SCOPED_TRACE(std::string(c.name) + ", " + mode + (unprivileged ? ", unprivileged" : ""));
      fs::remove_all(root);
      // Copied to the same place each time: the board's device and paths stay its own.
      fs::copy(laid_out, root, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
      c.plant(root, set);
      if (unprivileged) own_all(root, UNPRIVILEGED);
      const std::string before = victims(root);
      // One set kept: every compile that keeps one removes the older.
      ProcessResult run =
          run_kelp(root / "board", switches_of(mode, set), unprivileged, {"KELP_KEEP_BACKUPS=1"});
      EXPECT_NE(run.exit_code, 124) << "the run hung:\n" << run.output;
      EXPECT_EQ(victims(root), before) << run.output;
      for (const Says& says : c.says) {
        if (says.mode != std::string_view(mode)) continue;
        EXPECT_EQ(run.exit_code, says.exit_code) << run.output;
        EXPECT_NE(run.output.find(filled(says.text, set, root)), std::string::npos) << run.output;
      }
    }
  }
}

}  // namespace

TEST(PlantedBackups, NoRunFollowsALinkOrAForgedPlaceOutOfTheBoard) {
  plant_and_run_every_mode(false);
}

TEST(PlantedBackups, NorDoesOneOfAnUnprivilegedUserWhoOwnsTheVictims) {
  plant_and_run_every_mode(::geteuid() == 0);  // unprivileged already when not root
}

// A kept copy has the mode and owner of the file it keeps; a run that cannot give it those
// (an unprivileged one keeping another user's file) gives it no wider access than its own.
TEST(PlantedBackups, AKeptCopyHasTheModeAndOwnerOfItsOriginalNeverWider) {
  // Unprivileged already, the test keeps only files of its own user.
  const bool root = ::geteuid() == 0;
  struct Case {
    bool unprivileged;
    unsigned mode;
    uid_t owner;  // of the original; its group is the same number
    unsigned kept_mode;
    uid_t kept_owner;
  };
  const Case cases[] = {
      {false, 0600, UNPRIVILEGED, 0600, UNPRIVILEGED},
      {false, 0640, 0, 0640, 0},
      {false, 04755, 0, 0755, 0},  // no set-id bit on a copy
      {true, 0600, UNPRIVILEGED, 0600, UNPRIVILEGED},
      {true, 0644, 0, 0600, UNPRIVILEGED},  // neither root's group nor the world
  };
  for (Case c : cases) {
    if (!root && (c.unprivileged || c.owner != c.kept_owner)) continue;
    if (!root) c.owner = c.kept_owner = ::geteuid();
    SCOPED_TRACE(std::to_string(c.mode) + (c.unprivileged ? ", unprivileged" : ""));
    ScratchDir dir;
    lay_out(dir.path());
    const fs::path board = dir.path() / "board";
    fs::remove_all(board / "board.kelp-backups");
    if (c.unprivileged) own_all(dir.path(), UNPRIVILEGED);
    const fs::path menu = board / "Bbs/Menus/MAIN.MNU";
    ASSERT_EQ(::chown(menu.c_str(), c.owner, root ? c.owner : ::getegid()), 0);
    ASSERT_EQ(::chmod(menu.c_str(), c.mode), 0);
    ProcessResult run = run_kelp(board, {"-x", "-u"}, c.unprivileged);
    ASSERT_EQ(run.exit_code, 0) << run.output;
    struct stat st;
    ASSERT_EQ(
        ::stat((board / "board.kelp-backups" / only_set(board) / "001-MAIN.MNU").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, c.kept_mode);
    EXPECT_EQ(st.st_uid, c.kept_owner);
    if (root) {
      EXPECT_EQ(st.st_gid, c.kept_owner);
    }
  }
}

// A board copied with `cp -a`, with its backup set and the commit record of a run killed among
// its renames: the copy's runs finish, restore and compile the copy's own files, and the
// original stays as it was.
TEST(PlantedBackups, ABoardCopiedWithCpAIsRestoredAndCompiledInTheCopyAlone) {
  ScratchDir dir;
  lay_out(dir.path());
  const fs::path original = dir.path() / "board";
  ProcessResult killed =
      run_kelp(original, {"-x", "-u"}, false, {"KELP_TEST_KILL_AFTER_RENAMES=1"});
  ASSERT_NE(killed.exit_code, 0);
  ASSERT_TRUE(fs::exists(original / "board.kelp-commit"));
  const fs::path copy = dir.path() / "copy";
  ASSERT_EQ(run_program("cp", {"-a", original.string(), copy.string()}).exit_code, 0);
  const std::string before = tree(original);
  const std::string set = only_set(copy);
  const std::string kept_menu = read_file(copy / "board.kelp-backups" / set / "001-MAIN.MNU");

  ProcessResult restored = run_kelp(copy, {"-u", "--restore=" + set}, false);
  EXPECT_EQ(restored.exit_code, 0) << restored.output;
  EXPECT_NE(restored.output.find("Note: the run before this one stopped while putting its files "
                                 "in place;"),
            std::string::npos)
      << restored.output;
  EXPECT_EQ(read_file(copy / "Bbs/Menus/MAIN.MNU"), kept_menu);
  EXPECT_FALSE(fs::exists(copy / "board.kelp-commit"));
  for (const std::vector<std::string>& switches : {std::vector<std::string>{"--backups"},
                                                   {"-u", "--restore"},
                                                   {"-x", "-u"},
                                                   {"-x", "-u", "--check"}}) {
    ProcessResult run = run_kelp(copy, switches, false);
    EXPECT_EQ(run.exit_code, 0) << run.output;
  }
  EXPECT_EQ(tree(original), before);
}

// A board in a folder whose name holds a carriage return, a Ctrl-Z and a tab (which a reader of
// text would drop or take for a separator): its set is listed and put back whole.
TEST(PlantedBackups, ABoardInAFolderNamedWithControlCharactersIsListedAndRestored) {
  ScratchDir dir;
  const fs::path root = dir.path() /
                        "a\rb\x1a"
                        "c\td";
  fs::create_directories(root);
  lay_out(root);
  const fs::path board = root / "board";
  const std::string set = only_set(board);
  const std::string kept = read_file(board / "board.kelp-backups" / set / "001-MAIN.MNU");
  ProcessResult list = run_kelp(board, {"--backups"}, false);
  EXPECT_EQ(list.exit_code, 0) << list.output;
  EXPECT_NE(list.output.find("  C:\\Bbs\\Menus\\MAIN.MNU: differs from today's in 2 fields\n"),
            std::string::npos)
      << list.output;
  ProcessResult restored = run_kelp(board, {"-u", "--restore"}, false);
  EXPECT_EQ(restored.exit_code, 0) << restored.output;
  EXPECT_EQ(read_file(board / "Bbs/Menus/MAIN.MNU"), kept);
}
