// Links, FIFOs and folders planted where kelp keeps its lock, the board's marker file and an
// output, with a victim file and a victim folder outside the board: no run of any mode
// (compile, --check, --backups, --restore) changes the victims or hangs, and each refusal says
// what it found. As root, and again as an unprivileged user who owns the board and the victims.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "e2e/board_runs.h"
#include "test_support.h"

using namespace kelp_test;
namespace fs = std::filesystem;

namespace {

constexpr const char* PROGRAM_TIMEOUT = "20";  // seconds; `timeout` exits 124 then
constexpr uid_t UNPRIVILEGED = 65534;          // nobody, and nogroup

enum class Plant { link_to_file, link_to_folder, link_to_nowhere, fifo, folder };

struct PlantKind {
  Plant plant;
  const char* name;
  const char* found;  // as kelp names it
};
constexpr PlantKind PLANTS[] = {
    {Plant::link_to_file, "link to the victim file", "a symbolic link"},
    {Plant::link_to_folder, "link to the victim folder", "a symbolic link"},
    {Plant::link_to_nowhere, "link to a missing folder", "a symbolic link"},
    {Plant::fifo, "FIFO", "a FIFO"},
    {Plant::folder, "folder", "a folder"},
};

struct Place {
  const char* path;  // below the board
  // What a compile says of each kind planted there ({} for nothing asked); %s is the kind.
  const char* compile_says;
  const char* warning;            // printed before it, when there is one
  bool check_and_restore_refuse;  // the lock: every run that takes it refuses
  bool output_link_noted;         // a link there is replaced with a note
};
constexpr Place PLACES[] = {
    {".kelp.lock", "Error!  `.kelp.lock' is %s, not kelp's lock file; remove it and run "
                   "kelp again.", nullptr, true, false},
    {"Bbs/Temp/$TEMP$.$$$",
     "\nNote: `C:\\Bbs\\Temp\\$TEMP$.$$$' is %s; kelp neither follows nor replaces it.\n",
     "\n\aWarning!  Can't create `C:\\Bbs\\Temp\\$TEMP$.$$$'!\n", false, false},
    {"Bbs/Area.Dat", nullptr, nullptr, false, true},
    // A message base whose header the recompile sets.
    {"Bbs/Msg/Program.pxd", nullptr, nullptr, false, false},
};
const char* const OUTPUT_LINK_NOTE =
    "\nNote: `C:\\Bbs\\Area.Dat' is a symbolic link; kelp puts a file of its own in its place, not "
    "through it, and leaves what it points to as it was.\n";

struct Mode {
  const char* name;
  std::vector<std::string> switches;
};
const Mode MODES[] = {
    {"compile", {"-x", "-u"}},
    {"--check", {"-x", "-u", "--check"}},
    {"--backups", {"--backups"}},
    {"--restore", {"-u", "--restore"}},
};

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The board with a backup set (compiled over an older version of itself, whose areas have
// other texts and limits), and the victims.
void lay_out(const fs::path& root) {
  const fs::path board = root / "board";
  fs::copy(fs::path(KELP_SOURCE_DIR) / "examples/board", board, fs::copy_options::recursive);
  const std::string areas = read_file(board / "areas.ctl");
  std::string older = areas;
  older.replace(older.find("Local chatter"), 13, "Local talk");
  older.replace(older.find("Renum Max 500"), 13, "Renum Max 400");
  std::ofstream(board / "areas.ctl", std::ios::binary) << older;
  ASSERT_EQ(run_kelp_on(board, {"-x", "-u"}, std::nullopt).exit_code, 0);
  std::ofstream(board / "areas.ctl", std::ios::binary) << areas;
  ASSERT_EQ(run_kelp_on(board, {"-x", "-u"}, std::nullopt).exit_code, 0);
  std::ofstream(root / "victim.txt", std::ios::binary) << "the victim's own text\n";
  fs::create_directories(root / "victim");
  std::ofstream(root / "victim/kept.txt", std::ios::binary) << "kept\n";
}

void plant(const fs::path& root, const fs::path& at, Plant plant) {
  fs::remove_all(at);
  switch (plant) {
    case Plant::link_to_file: fs::create_symlink(root / "victim.txt", at); break;
    case Plant::link_to_folder: fs::create_symlink(root / "victim", at); break;
    case Plant::link_to_nowhere: fs::create_symlink(root / "victim/missing/deeper", at); break;
    case Plant::fifo: ASSERT_EQ(::mkfifo(at.c_str(), 0666), 0); break;
    case Plant::folder: fs::create_directories(at); break;
  }
}

// The victims: every entry below the victim folder with its bytes, the victim file's bytes
// and modification time.
std::string victims(const fs::path& root) {
  std::string all = read_file(root / "victim.txt") + "|" +
                    std::to_string(fs::last_write_time(root / "victim.txt").time_since_epoch().count());
  for (const auto& e : fs::recursive_directory_iterator(root / "victim"))
    all += "|" + e.path().string() + "=" + (e.is_regular_file() ? read_file(e.path()) : "");
  return all;
}

void own_all(const fs::path& root, uid_t user) {
  ASSERT_EQ(::lchown(root.c_str(), user, user), 0);
  for (const auto& e : fs::recursive_directory_iterator(root))
    ASSERT_EQ(::lchown(e.path().c_str(), user, user), 0);
}

ProcessResult run_mode(const fs::path& root, const Mode& mode, bool unprivileged) {
  std::vector<std::string> args = {"-k", "2", PROGRAM_TIMEOUT};
  if (unprivileged) {
    for (const char* a : {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"})
      args.push_back(a);
  }
  for (std::string a : {std::string("env"), std::string("-C"), (root / "board").string(),
                        std::string("KELP_FLUSH=0")})
    args.push_back(a);
  args.push_back("KELP_DRIVE_C=" + (root / "board").string());
  args.push_back(KELP_BINARY);
  args.push_back("board");
  args.insert(args.end(), mode.switches.begin(), mode.switches.end());
  return run_program("timeout", args);
}

std::string with_kind(const char* format, const char* found) {
  std::string text = format;
  text.replace(text.find("%s"), 2, found);
  return text;
}

void plant_and_run_every_mode(bool unprivileged) {
  ScratchDir dir;
  // Each case starts from the same tree at the same place: kelp's own files name the board's.
  const fs::path root = dir.path() / "run";
  fs::create_directories(root);
  const fs::path laid_out = dir.path() / "laid-out";
  lay_out(root);
  fs::copy(root, laid_out, fs::copy_options::recursive);
  for (const Place& place : PLACES) {
    for (const PlantKind& kind : PLANTS) {
      for (const Mode& mode : MODES) {
        SCOPED_TRACE(std::string(kind.name) + " at " + place.path + ", " + mode.name +
                     (unprivileged ? ", unprivileged" : ""));
        fs::remove_all(root);
        fs::copy(laid_out, root, fs::copy_options::recursive);
        plant(root, root / "board" / place.path, kind.plant);
        if (unprivileged) own_all(root, UNPRIVILEGED);
        const std::string before = victims(root);
        ProcessResult run = run_mode(root, mode, unprivileged);
        EXPECT_NE(run.exit_code, 124) << "the run hung:\n" << run.output;
        EXPECT_EQ(victims(root), before) << run.output;
        const std::string mode_name = mode.name;
        if (place.check_and_restore_refuse && mode_name != "--backups") {
          EXPECT_EQ(run.exit_code, 1);
          EXPECT_NE(run.output.find(with_kind(place.compile_says, kind.found)), std::string::npos)
              << run.output;
        } else if (place.compile_says != nullptr && mode_name == "compile") {
          EXPECT_EQ(run.exit_code, 1);
          size_t warning = run.output.find(place.warning);
          EXPECT_NE(warning, std::string::npos) << run.output;
          EXPECT_GT(run.output.find(with_kind(place.compile_says, kind.found)), warning)
              << run.output;
        }
        const bool is_link = std::string_view(kind.found) == "a symbolic link";
        if (place.output_link_noted && is_link && mode_name == "compile") {
          EXPECT_EQ(run.exit_code, 0) << run.output;
          EXPECT_NE(run.output.find(OUTPUT_LINK_NOTE), std::string::npos) << run.output;
          EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(root / "board" / place.path)));
        }
      }
    }
  }
}

}  // namespace

TEST(PlantedFiles, NoRunFollowsWaitsOnOrTruncatesWhatIsPlantedAtItsPlaces) {
  plant_and_run_every_mode(false);
}

TEST(PlantedFiles, NorDoesOneOfAnUnprivilegedUserWhoOwnsTheVictims) {
  if (::geteuid() != 0) {
    plant_and_run_every_mode(false);  // the tests run unprivileged already
    return;
  }
  plant_and_run_every_mode(true);
}
