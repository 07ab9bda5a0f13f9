#include "e2e/board_runs.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "formats/record_layout.h"
#include "formats/plexa_header.h"

// POSIX leaves the declaration of this variable to the program.
extern char** environ;

namespace fs = std::filesystem;

namespace kelp_test {
namespace {

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string read_all(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// The control files of the older board: the same board with other names and texts, so that
// every output the example board's compile writes differs from the older one.
struct Edit {
  // file names a control file of the example board; from has to occur in it, and its first
  // occurrence is replaced by to.
  std::string_view file, from, to;
};
constexpr Edit OLDER_BOARD_EDITS[] = {
    {"system.ctl", "Kelp Harbour BBS", "Kelp Harbour Board"},
    {"areas.ctl", "Local chatter", "Local talk"},
    {"menus.ctl", "Main Menu", "First Menu"},
};

}  // namespace

// Folders are kept too, as names ending in a slash with no bytes, so that an empty folder is not
// lost. The lock file is left out and therefore cannot make two trees differ.
FileTree read_tree(const fs::path& root) {
  FileTree tree;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    std::string name = fs::relative(entry.path(), root).string();
    if (entry.is_directory()) {
      tree[name + "/"] = "";
    } else if (entry.path().filename() != ".kelp.lock") {
      tree[name] = read_all(entry.path());
    }
  }
  return tree;
}

void write_tree(const fs::path& root, const FileTree& tree) {
  fs::remove_all(root);
  fs::create_directories(root);
  // An empty current tree means that nothing is removed or skipped and the whole of the wanted
  // tree is written.
  restore_tree(root, {}, tree);
}

// Brings root from one tree to another by touching just what differs. now must describe what is
// really on disk: a file it does not list is not removed, and one it lists wrongly as equal is not
// rewritten.
void restore_tree(const fs::path& root, const FileTree& now, const FileTree& wanted) {
  // Files and folders that should not be there go first, deepest first.
  for (auto it = now.rbegin(); it != now.rend(); ++it)
    if (!wanted.count(it->first)) fs::remove_all(root / it->first);
  for (const auto& [name, bytes] : wanted) {
    auto found = now.find(name);
    if (found != now.end() && found->second == bytes) continue;
    if (name.ends_with('/')) {
      fs::create_directories(root / name);
    } else {
      // The wanted tree may list a file without listing its folder.
      fs::create_directories((root / name).parent_path());
      std::ofstream(root / name, std::ios::binary) << bytes;
    }
  }
}

bool is_backup(const std::string& name) { return name.find(".kelp-backups/") != std::string::npos; }

// The backup folder's name also begins with ".kelp-", so backups have to be excluded:
// ".kelp-backups/x" is a backup, while another name containing ".kelp-" is a temporary.
bool is_temporary(const std::string& name) {
  return name.find(".kelp-") != std::string::npos && !is_backup(name);
}

// Runs the compiler with the board as its current folder and as drive C. The path of the board
// should be absolute, because the child opens the output file after changing into the board, while
// the parent reads it from its own folder.
KelpRun run_kelp_on(const fs::path& board, const std::vector<std::string>& switches,
                    const std::optional<Injection>& injection, const fs::path& counts) {
  std::vector<std::string> args = {KELP_BINARY, "board"};
  args.insert(args.end(), switches.begin(), switches.end());
  std::vector<std::string> env;
  // Settings of the surrounding shell are dropped, so that they cannot alter the run or load
  // another library ahead of the one chosen here.
  for (char** e = environ; *e != nullptr; ++e) {
    std::string_view var = *e;
    if (!var.starts_with("KELP_") && !var.starts_with("LD_PRELOAD=")) env.emplace_back(var);
  }
  env.push_back("KELP_DRIVE_C=" + board.string());
  // The library is loaded for counting as well as for faults; a plain run goes without it.
  if (injection || !counts.empty()) env.push_back(std::string("LD_PRELOAD=") + KELP_FAULT_LIBRARY);
  if (injection) {
    env.push_back("KELP_FAULT_FUNCTION=" + injection->function);
    env.push_back("KELP_FAULT_CALL=" + std::to_string(injection->call));
    // An error of 0 leaves the variable unset, and the rename runs below use it that way.
    if (injection->error != 0) env.push_back("KELP_FAULT_ERRNO=" + std::to_string(injection->error));
  }
  if (!counts.empty()) env.push_back("KELP_FAULT_COUNTS=" + counts.string());

  // The arrays point into the strings of args and env, so neither may change until the process is
  // started. Both must end in a null pointer.
  std::vector<char*> argv, envp;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  // Beside the board and not inside it, so that read_tree does not take it for a file of the
  // board.
  const fs::path output = board.string() + ".out";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, board.c_str());
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Must come after the redirection of standard output, so that errors go to the same file in the
  // order written.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  KelpRun run;
  pid_t pid = 0;
  int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // If the process could not be started, the result keeps its initial values.
  if (spawned != 0) return run;
  int status = 0;
  // A signal may interrupt the wait; without the retry the status would be read before the child
  // has ended.
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
  if (WIFEXITED(status)) run.exit_code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
  run.output = read_all(output);
  fs::remove(output);
  return run;
}

// The counts are pairs of function name and number. The file is removed after reading, so a later
// run cannot pick up old figures.
std::map<std::string, long> read_counts(const fs::path& counts) {
  std::map<std::string, long> out;
  std::istringstream in(read_all(counts));
  std::string name;
  long n = 0;
  while (in >> name >> n) out[name] = n;
  fs::remove(counts);
  return out;
}

namespace {

FileTree example_board() { return read_tree(fs::path(KELP_SOURCE_DIR) / "examples/board"); }

// One compile of `before`, and the versions of each file it passes through.
BoardStates compile_states(const fs::path& scratch, const FileTree& before) {
  BoardStates states{before, {}, {}, {}, {}};
  write_tree(scratch, before);
  const fs::path counts = scratch.string() + ".counts";
  states.output = run_kelp_on(scratch, {"-x", "-u"}, std::nullopt, counts).output;
  states.calls = read_counts(counts);
  // at() throws if no rename was counted, since without that number the loop below would prove
  // nothing.
  long renames = states.calls.at("rename");
  states.after = read_tree(scratch);
  std::vector<FileTree> seen = {before, states.after};
  for (long k = 1; k <= renames; ++k) {
    // Each run starts again from the same files, because the run before it has changed them.
    write_tree(scratch, before);
    run_kelp_on(scratch, {"-x", "-u"}, Injection{"rename", k, 0});
    seen.push_back(read_tree(scratch));
  }
  std::set<std::string> names;
  for (const FileTree& tree : seen)
    for (const auto& entry : tree) names.insert(entry.first);
  for (const std::string& name : names) {
    if (is_temporary(name)) continue;
    for (const FileTree& tree : seen) {
      auto it = tree.find(name);
      // An absent file is recorded as an empty optional. check_files later accepts a missing file
      // just where this value is among its versions.
      states.versions[name].insert(it == tree.end() ? std::nullopt
                                                    : std::optional<std::string>(it->second));
    }
  }
  return states;
}

}  // namespace

BoardStates first_compile_states(const fs::path& scratch) {
  return compile_states(scratch, example_board());
}

// Compiles a slightly different board first and then puts the current control files over its
// results, so the measured compile has to replace existing outputs.
BoardStates recompile_states(const fs::path& scratch) {
  const FileTree board = example_board();
  FileTree older = board;
  for (const Edit& edit : OLDER_BOARD_EDITS) {
    std::string& text = older.at(std::string(edit.file));
    // If the text is not found, the position is out of range and replace throws, so an edit that
    // no longer matches the example cannot pass unnoticed.
    text.replace(text.find(edit.from), edit.from.size(), edit.to);
  }
  write_tree(scratch, older);
  run_kelp_on(scratch, {"-x", "-u"}, std::nullopt);
  FileTree before = read_tree(scratch);
  for (const auto& [name, bytes] : board) before[name] = bytes;  // the new control files
  return compile_states(scratch, before);
}

// Backups are ignored, leftover temporaries are reported, and any other file must equal one of its
// known versions byte for byte. A name without known versions is reported as well.
std::vector<std::string> check_files(const FileVersions& versions, const FileTree& after) {
  std::vector<std::string> wrong;
  for (const auto& [name, bytes] : after) {
    if (is_backup(name)) continue;
    if (is_temporary(name)) {
      wrong.push_back(name + ": a temporary left behind");
    } else if (!versions.count(name) || !versions.at(name).count(bytes)) {
      wrong.push_back(name + ": none of its versions (cut or mixed)");
    }
  }
  for (const auto& [name, kinds] : versions)
    if (!is_backup(name) && !after.count(name) && !kinds.count(std::nullopt))
      wrong.push_back(name + ": gone");
  return wrong;
}

std::vector<std::string> area_files_out_of_step(const BoardStates& states, const FileTree& tree) {
  auto version = [](const FileTree& t, const std::string& name) {
    auto it = t.find(name);
    // Absence counts as a version too, so before a first compile four missing files are in step.
    return it == t.end() ? std::nullopt : std::optional<std::string>(it->second);
  };
  bool all_before = true, all_after = true;
  std::string names;
  for (const char* name : {"Bbs/Area.Dat", "Bbs/Area.Idx", "Bbs/Area.NDX", "Bbs/MSGALIAS.DAT"}) {
    all_before = all_before && version(tree, name) == version(states.before, name);
    all_after = all_after && version(tree, name) == version(states.after, name);
    names += names.empty() ? name : std::string(", ") + name;
  }
  if (all_before || all_after) return {};
  return {names + ": not all from the same run"};
}

std::vector<std::string> unusable_message_bases(const FileTree& after) {
  std::vector<std::string> wrong;
  for (const auto& [name, bytes] : after) {
    if (!name.ends_with(".pxd")) continue;
    // Drops the four characters of the extension: "Chat.pxd" needs "Chat.pxi" beside it.
    std::string index = name.substr(0, name.size() - 4) + ".pxi";
    if (!after.count(index)) wrong.push_back(name + ": no index file");
    if (bytes.size() < PlexaBaseHeader::SIZE) {
      wrong.push_back(name + ": no whole header");
      // The decoding below needs a complete header, so a shorter file ends here.
      continue;
    }
    std::vector<uint8_t> head(bytes.begin(), bytes.begin() + PlexaBaseHeader::SIZE);
    // A header of the full length may still hold wrong bytes; the size stored in it has to match
    // the format's own.
    if (decode_record<PlexaBaseHeader>(head).header_size != PlexaBaseHeader::HEADER_SIZE)
      wrong.push_back(name + ": not a header");
  }
  return wrong;
}

}  // namespace kelp_test
