// Edits to a live board, each taken through the whole loop a sysop runs: --check, --check
// --diff, the run, --backups, --restore and --restore again. What --check lists is what the run
// changes, message-base limits included, and a restore puts all of it back.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "test_support.h"

using namespace kelp_test;

namespace {

namespace fs = std::filesystem;

// Every file and folder of the board by its path (lower case, as DOS names compare), a file by
// its bytes; kelp's own backup sets and lock left out.
std::map<std::string, std::string> board_files(const ScratchDir& dir) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(dir.path())) {
    std::string rel = fs::relative(e.path(), dir.path()).string();
    if (rel.starts_with("board.kelp-backups") || rel == ".kelp.lock") continue;
    for (char& c : rel) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    out[rel] = e.is_directory() ? "folder" : dir.read(fs::relative(e.path(), dir.path()));
  }
  return out;
}

// The files and folders that differ between two states of the board.
std::set<std::string> changed(const std::map<std::string, std::string>& a,
                              const std::map<std::string, std::string>& b) {
  std::set<std::string> out;
  for (const auto& [name, bytes] : a)
    if (!b.contains(name) || b.at(name) != bytes) out.insert(name);
  for (const auto& [name, bytes] : b)
    if (!a.contains(name)) out.insert(name);
  return out;
}

// The board's own path of a name --check shows: C: is the board's folder.
std::string board_path(std::string shown) {
  if (shown.starts_with("C:\\")) shown = shown.substr(3);
  for (char& c : shown) c = c == '\\' ? '/' : static_cast<char>(std::tolower(c));
  return shown;
}

struct CheckSaid {
  std::set<std::string> changes;  // every file or folder a run would change or make
  std::set<std::string> bases;    // the message bases it would make
  int exit_code = -1;
};

// What a --check report says a run would do, as the paths of the board that would change.
CheckSaid read_check_report(const std::string& output) {
  CheckSaid said;
  size_t at = output.find("\n--check: nothing was changed on disk.");
  EXPECT_NE(at, std::string::npos) << output;
  for (size_t end; at != std::string::npos && (end = output.find('\n', at + 1)) != std::string::npos;
       at = end) {
    std::string line = output.substr(at + 1, end - at - 1);
    if (line.starts_with("A run would end with exit code "))
      said.exit_code = line[31] - '0';
    if (line.size() < 13 || !line.starts_with("  ") || line[2] == ' ') continue;
    std::string what = line.substr(2, 10);
    std::string path = board_path(line.substr(13));
    if (what == "new       " || what == "changed   ") said.changes.insert(path);
    if (what == "new dir   ") said.changes.insert(path);
    if (what == "limits    ") said.changes.insert(path + ".pxd");
    if (what == "new base  ") said.bases.insert(path);
  }
  return said;
}

ProcessResult kelp(const std::vector<std::string>& args) {
  return run_program(KELP_BINARY, args);
}

// Replaces the first `from` in a file of the board; a section line replaced by nothing takes
// its whole definition with it.
void edit(const ScratchDir& dir, const std::string& file, const std::string& from,
          const std::string& to) {
  std::string text = dir.read(file);
  size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  size_t size = from.size();
  if (to.empty() && from.starts_with("Menu ")) size = text.find("\nend\n", at) + 5 - at;
  dir.write(file, text.replace(at, size, to));
}

}  // namespace

TEST(LiveBoardEdits, CheckSaysWhatTheRunDoesAndRestoreTakesItBack) {
  struct Case {
    const char* name;
    const char* file;
    const char* from;
    const char* to;
    std::vector<std::string> diff_lines;  // lines --check --diff shows
  };
  const Case cases[] = {
      {"a statement typo", "reader.ctl", "end", "bogusword\nend", {}},
      {"a missing End", "areas.ctl", "  MsgOverride K asstsysop/AB\nend\n",
       "  MsgOverride K asstsysop/AB\n", {}},
      {"a renum change", "areas.ctl", "Renum Max 500", "Renum Max 400",
       {"      C:\\Bbs\\Area.Dat: areas[1].renum_msgs: 500 -> 400\n",
        "\n  limits     C:\\Bbs\\Msg\\Program\n      C:\\Bbs\\Msg\\Program: msg_limit: 500 -> "
        "400\n"}},
      {"an area added", "areas.ctl", "Area Sysop\n",
       "Area Extra\n  MsgInfo More\n  Local Msg\\Extra\n  Type Plexa\n  Renum Max 50\nend\n"
       "Area Sysop\n",
       {"\n  new base   C:\\Bbs\\Msg\\Extra\n"}},
      {"a menu removed", "menus.ctl", "Menu EDIT\n", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    fs::copy(fs::path(KELP_SOURCE_DIR) / "examples/board", dir.path(),
             fs::copy_options::recursive);
    ASSERT_EQ(kelp({"board", "-x", "-u"}).exit_code, 0);
    edit(dir, c.file, c.from, c.to);
    const std::map<std::string, std::string> before = board_files(dir);

    ProcessResult check = kelp({"board", "-x", "-u", "--check"});
    EXPECT_EQ(board_files(dir), before);
    CheckSaid said = read_check_report(check.output);
    ProcessResult diff = kelp({"board", "-x", "-u", "--check", "--diff"});
    EXPECT_EQ(board_files(dir), before);
    for (const std::string& line : c.diff_lines)
      EXPECT_NE(diff.output.find(line), std::string::npos) << line << diff.output;

    ProcessResult run = kelp({"board", "-x", "-u"});
    EXPECT_EQ(run.exit_code, said.exit_code) << check.output << run.output;
    const std::map<std::string, std::string> after = board_files(dir);
    std::set<std::string> made = changed(before, after);
    for (const std::string& base : said.bases) {
      // A Plexa base is its two files, a *.MSG base its folder.
      bool plexa = made.erase(base + ".pxd") + made.erase(base + ".pxi") == 2;
      EXPECT_TRUE(plexa || made.erase(base) == 1) << base;
    }
    EXPECT_EQ(made, said.changes) << check.output;

    // The set holds every older file and header the run replaced; a restore brings each back,
    // and what it made new goes again, but a message base never: it may hold messages by then.
    ProcessResult list = kelp({"board", "--backups"});
    EXPECT_EQ(list.exit_code, 0);
    ProcessResult restore = kelp({"board", "--restore"});
    std::set<std::string> not_back = changed(before, board_files(dir));
    for (const std::string& name : not_back) {
      bool base = name.ends_with(".pxd") || name.ends_with(".pxi") || name == "bbs/msg/extra";
      EXPECT_TRUE(base && !before.contains(name)) << name << restore.output << list.output;
    }
    if (said.changes.empty()) {
      EXPECT_EQ(restore.exit_code, 1);  // nothing was replaced, and no set was kept
      continue;
    }
    if (said.changes.contains("bbs/msg/program.pxd")) {
      EXPECT_NE(list.output.find("\n  C:\\Bbs\\Msg\\Program: limits differ from today's in 1 "
                                 "field\n"),
                std::string::npos)
          << list.output;
    }
    EXPECT_EQ(restore.exit_code, 0) << restore.output;
    ASSERT_EQ(kelp({"board", "--restore"}).exit_code, 0);
    EXPECT_EQ(board_files(dir), after);
  }
}
