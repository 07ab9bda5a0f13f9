// Power cuts at every point of a recompile of the example board. The run's file-system calls
// are logged; for each point, the states a cut may leave there (what the last flush made
// durable kept, each later change kept or lost, the name changes of one folder in their
// order) are built on the disk. Then the next run, even one that stops at its control file's
// first line, must leave every output all old or all new, none mixed within a file; a
// restore that claims the set back must bring the whole older board; and the next whole
// compile must make the new board, with nothing of the stopped run left over.
//
// Each point is tried in three fixed states: nothing after the last flush kept, all of it kept,
// and every change of names kept with none of the bytes written since; and in random ones: one
// in ctest, KELP_POWER_CUT_STATES=N for N (KELP_POWER_CUT_SEED=S to vary them). The figures
// are printed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "e2e/board_runs.h"
#include "e2e/power_cut_states.h"
#include "test_support.h"

using namespace kelp_test;
namespace fs = std::filesystem;

namespace {

// The older board: the same board with other names and texts, so that the recompile replaces
// the parameter files, the area files and a menu.
struct Edit {
  const char *file, *from, *to;
};
constexpr Edit OLDER_BOARD[] = {
    {"system.ctl", "Kelp Harbour BBS", "Kelp Harbour Board"},
    {"areas.ctl", "Local chatter", "Local talk"},
    {"menus.ctl", "Main Menu", "First Menu"},
    {"areas.ctl", "Renum Max 500", "Renum Max 400"},
};

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
void write_file(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

ProcessResult run_kelp(const fs::path& board, std::vector<std::string> args,
                       std::vector<std::string> settings = {"KELP_FLUSH=0"}) {
  std::vector<std::string> command = {"-C", board.string(), "-u", "KELP_FLUSH",
                                      "KELP_DRIVE_C=" + board.string()};
  command.insert(command.end(), settings.begin(), settings.end());
  command.push_back(KELP_BINARY);
  command.push_back("board");
  command.insert(command.end(), args.begin(), args.end());
  return run_program("env", command);
}

std::map<std::string, uint64_t> inodes_below(const fs::path& root) {
  std::map<std::string, uint64_t> inodes;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    struct stat st;
    if (::lstat(e.path().c_str(), &st) == 0)
      inodes[fs::relative(e.path(), root).string()] = st.st_ino;
  }
  return inodes;
}

// The board's outputs: its files but the control files and what kelp keeps beside them. The
// folders a run makes, and the empty marker in one, are made as the control file is read; a
// cut may leave them, empty, beside the older files.
bool is_marker(const std::string& name) {
  return name.ends_with("$TEMP$.$$$") || name.ends_with("$EMPTY$.DIR");
}
FileTree outputs_of(const FileTree& tree) {
  FileTree outputs;
  for (const auto& [name, bytes] : tree) {
    if (name.ends_with(".ctl") || name == COMMIT_RECORD || is_backup(name) ||
        name.starts_with("board.kelp-backups") || is_temporary(name) || name.ends_with('/') ||
        (is_marker(name) && bytes.empty()))
      continue;
    outputs[name] = bytes;
  }
  return outputs;
}

// The older outputs, beside which a cut during a first compile may leave the files of message
// bases it made, new and empty or cut short: the next compile makes them whole.
bool older_with_new_bases(const FileTree& outputs, const FileTree& older) {
  for (const auto& [name, bytes] : older)
    if (!outputs.count(name) || outputs.at(name) != bytes) return false;
  for (const auto& [name, bytes] : outputs)
    if (!older.count(name) && !name.ends_with(".pxd") && !name.ends_with(".pxi")) return false;
  return true;
}

std::string differences(const FileTree& a, const FileTree& b) {
  std::string names;
  for (const auto& [name, bytes] : a)
    if (!b.count(name) || b.at(name) != bytes) names += " " + name;
  for (const auto& [name, bytes] : b)
    if (!a.count(name)) names += " " + name;
  return names;
}

struct Figures {
  size_t points = 0, states = 0, all_old = 0, all_new = 0, restored = 0, restore_refused = 0;
  std::vector<std::string> faults;
  void fault(const std::string& where, const std::string& what, const std::string& output) {
    faults.push_back(where + ": " + what + "\n" + output);
  }
};

enum class Compile { first, recompile };

class PowerCuts {
 public:
  // The run cut is the example board's first compile, or its compile over the older board.
  PowerCuts(const fs::path& scratch, Compile compile)
      : board_(scratch / "board"), replaces_(compile == Compile::recompile) {
    fs::copy(fs::path(KELP_SOURCE_DIR) / "examples/board", board_, fs::copy_options::recursive);
    if (replaces_) {
      std::map<std::string, std::string> newer;
      for (const Edit& e : OLDER_BOARD) {
        std::string text = read_file(board_ / e.file);
        newer[e.file] = text;
        text.replace(text.find(e.from), std::string_view(e.from).size(), e.to);
        write_file(board_ / e.file, text);
      }
      EXPECT_EQ(run_kelp(board_, {"-x", "-u"}).exit_code, 0);
      for (const auto& [file, text] : newer) write_file(board_ / file, text);
    }
    FileTree before = read_tree(board_);
    std::map<std::string, uint64_t> inodes = inodes_below(board_);
    const fs::path log = scratch / "calls.log";
    // The run whose calls are logged flushes as any run does: its flushes are what it relies on.
    ProcessResult logged = run_kelp(board_, {"-x", "-u"},
                                    {std::string("LD_PRELOAD=") + KELP_FAULT_LIBRARY,
                                     "KELP_FAULT_LOG=" + log.string()});
    EXPECT_EQ(logged.exit_code, 0) << logged.output;
    old_outputs_ = outputs_of(before);
    new_outputs_ = outputs_of(read_tree(board_));
    log_.emplace(log, board_, std::move(inodes), std::move(before));
    for (const FsChange& c : log_->changes())
      EXPECT_FALSE(c.path.starts_with("..") || c.to.starts_with("..")) << c.path << " " << c.to;
  }

  const RunLog& log() const { return *log_; }

  // Lays out one state and runs the board after it; what is wrong goes into the figures.
  void try_state(const FileTree& state, const std::string& where, Figures& figures) {
    ++figures.states;
    restore_tree(board_, read_tree(board_), state);
    auto fault = [&](const std::string& what, const std::string& output) {
      figures.fault(where, what, output);
    };
    // A run that stops at its control file's first line: the stopped commit is finished or
    // undone before it.
    const std::string ctl = read_file(board_ / "board.ctl");
    write_file(board_ / "board.ctl", "include Missing.ctl\n" + ctl);
    ProcessResult stopped = run_kelp(board_, {"-x", "-u"});
    write_file(board_ / "board.ctl", ctl);
    FileTree after_stop = read_tree(board_);
    FileTree outputs = outputs_of(after_stop);
    const bool all_new = outputs == new_outputs_;
    if (all_new) {
      ++figures.all_new;
    } else if (outputs == old_outputs_ ||
               (!replaces_ && older_with_new_bases(outputs, old_outputs_))) {
      ++figures.all_old;
    } else {
      return fault("outputs neither all old nor all new; differ from the new:" +
                       differences(outputs, new_outputs_) + "; from the old:" +
                       differences(outputs, old_outputs_),
                   stopped.output);
    }
    if (after_stop.count(COMMIT_RECORD)) return fault("commit record left", stopped.output);
    // The newest backup set, when a restore takes it, is the older board whole. Once the
    // recompile is in place, its set must be there to take. A first compile replaces nothing
    // and keeps no set.
    if (replaces_) check_restore(all_new, outputs, where, figures);
    ProcessResult next = run_kelp(board_, {"-x", "-u"});
    FileTree after_next = read_tree(board_);
    if (next.exit_code != 0) return fault("the next compile failed", next.output);
    if (outputs_of(after_next) != new_outputs_)
      return fault("the next compile left:" + differences(outputs_of(after_next), new_outputs_),
                   next.output);
    for (const auto& [name, bytes] : after_next)
      if ((is_temporary(name) && !is_backup(name)) || name == COMMIT_RECORD)
        return fault(name + " left over after the next compile", next.output);
  }

 private:
  void check_restore(bool all_new, const FileTree& outputs, const std::string& where,
                     Figures& figures) {
    auto fault = [&](const std::string& what, const std::string& output) {
      figures.fault(where, what, output);
    };
    ProcessResult restore = run_kelp(board_, {"-u", "--restore"});
    FileTree restored = outputs_of(read_tree(board_));
    if (restore.exit_code == 0) {
      ++figures.restored;
      if (restored != old_outputs_)
        return fault("a restored set is not the older board:" + differences(restored, old_outputs_),
                     restore.output);
    } else {
      ++figures.restore_refused;
      if (all_new) return fault("the recompile's backup set is not restored", restore.output);
      if (restored != outputs) return fault("a refused restore changed the board", restore.output);
    }
  }

  fs::path board_;
  bool replaces_;
  FileTree old_outputs_, new_outputs_;
  std::optional<RunLog> log_;
};

long setting(const char* name, long otherwise) {
  const char* value = std::getenv(name);
  return value == nullptr || *value == '\0' ? otherwise : std::strtol(value, nullptr, 10);
}

void cut_everywhere(Compile compile) {
  ScratchDir dir;
  PowerCuts cuts(dir.path(), compile);
  ASSERT_FALSE(::testing::Test::HasFailure());
  const long random_states = setting("KELP_POWER_CUT_STATES", 1);
  std::mt19937 random(static_cast<unsigned>(setting("KELP_POWER_CUT_SEED", 1)));
  Figures figures;
  const size_t points = cuts.log().changes().size() + 1;
  for (size_t point = 0; point < points; ++point) {
    ++figures.points;
    std::set<FileTree> tried;
    auto try_once = [&](RunLog::Choice choice, const std::string& name) {
      FileTree state = cuts.log().state_at(point, choice, random);
      if (!tried.insert(state).second) return;
      cuts.try_state(state, "cut before change " + std::to_string(point) + ", " + name, figures);
    };
    try_once(RunLog::Choice::keep_none, "nothing after the last flush kept");
    try_once(RunLog::Choice::keep_all, "everything kept");
    try_once(RunLog::Choice::names_only, "names kept, bytes after the last flush lost");
    for (long n = 0; n < random_states; ++n)
      try_once(RunLog::Choice::random, "random state " + std::to_string(n));
  }
  std::cout << "power cuts: " << figures.points << " points, " << figures.states
            << " distinct states; after the next run " << figures.all_old << " all old, "
            << figures.all_new << " all new; the newest set restored in " << figures.restored
            << ", refused in " << figures.restore_refused << "; " << figures.faults.size()
            << " faults\n";
  for (size_t i = 0; i < figures.faults.size() && i < 5; ++i) ADD_FAILURE() << figures.faults[i];
}

}  // namespace

TEST(PowerCut, EveryStateACutMayLeaveRecoversToTheOldOrTheNewBoard) {
  cut_everywhere(Compile::recompile);
}

TEST(PowerCut, SoDoesEveryStateOfAFirstCompileThatMakesFoldersAndBases) {
  cut_everywhere(Compile::first);
}
