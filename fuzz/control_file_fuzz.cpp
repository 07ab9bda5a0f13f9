// Compiles arbitrary boards in-process, twice each, with the switches an input chooses: no
// input may crash the compiler or trip the sanitizers. Build with -DKELP_FUZZ=ON under clang.
//
// An input is a board. Its first byte chooses the switches (see SWITCH_BITS); a first line
// "%%%! WORDS" adds more arguments, as written (kelp's long options, switches of any kind), to
// both runs, or "%%%! FIRST | SECOND" gives each run words of its own (--restore after a run
// that kept a backup set, --check over the first run's outputs); a word NAME=VALUE there sets
// one of kelp's settings (SETTINGS) for both runs. The rest is the main control file, up to
// the first separator line; each separator line "%%% NAME" starts another file of the board,
// NAME being its path below the board's root (C:), so that includes find it; "$BOARD$" in any
// file stands for the board's root on the host, and "$DEVICE$" for its device (commit records
// and backup sets record the device of each folder they name). The board is compiled twice: the second run goes over the first run's outputs and
// message bases, as a sysop's next compile does.
//
// The sandbox is the example board (system directory, language and display files), copied
// once into a scratch folder; after each input only what the input changed there is put back.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include "run/compiler.h"
#include "core/run_state.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view SEPARATOR = "%%% ";
constexpr std::string_view ARGUMENTS = "%%%! ";
constexpr std::string_view BOARD_ROOT = "$BOARD$";
// The device of the board's root, as a commit record or a backup set records its folders'.
constexpr std::string_view BOARD_DEVICE = "$DEVICE$";
// The main control file, below the board's root: every input writes it whole.
constexpr std::string_view MAIN_CONTROL_FILE = "board.ctl";
// A word of the sandbox's own among the extra words: it holds the board's lock through the
// first run, as another run of kelp would; the second run finds the lock free.
constexpr std::string_view HELD_LOCK = "%held-lock";

// kelp's settings an input may give, with the sandbox's own value (nothing: unset). The
// drives and the test hooks stay the sandbox's.
struct Setting {
  const char* name;
  const char* sandbox_value;
};
constexpr Setting SETTINGS[] = {
    {"KELP_CHARSET", nullptr},
    {"KELP_DIAGNOSTICS", nullptr},
    // A scratch board: nothing in it need outlast a power cut.
    {"KELP_FLUSH", "0"},
    // No backup sets unless an input asks for them: each set copies every output once more,
    // and the reset would have to remove it again.
    {"KELP_KEEP_BACKUPS", "0"},
    {"KELP_LOCK_TIMEOUT", nullptr},
    {"KELP_LONG_NAMES", nullptr},
};

void set_sandbox_value(const Setting& setting) {
  if (setting.sandbox_value) ::setenv(setting.name, setting.sandbox_value, 1);
  else ::unsetenv(setting.name);
}

// Sets NAME=VALUE when NAME is one of SETTINGS and returns that setting; null for any other word.
const Setting* apply_setting(std::string_view word) {
  size_t eq = word.find('=');
  if (eq == std::string_view::npos) return nullptr;
  for (const Setting& setting : SETTINGS)
    if (word.substr(0, eq) == setting.name) {
      ::setenv(setting.name, std::string(word.substr(eq + 1)).c_str(), 1);
      return &setting;
    }
  return nullptr;
}

struct SwitchBit {
  uint8_t bit;
  const char* switch_text;
};
// Bit 7 clear and no output bit set compiles the default outputs.
constexpr SwitchBit SWITCH_BITS[] = {
    {0x01, "-p"}, {0x02, "-a"}, {0x04, "-m"}, {0x08, "-s103"},
    {0x10, "-s110"}, {0x20, "-y"}, {0x40, "-n"}, {0x80, "-x"},
};

// What the sandbox holds between inputs: every folder with the names in it and its
// modification time, every file with its bytes and modification time. Paths are below the
// root ("" is the root itself), each folder before what it holds.
struct Folder {
  std::string name;
  timespec time{};
  std::vector<std::string> entries;  // sorted
};
struct File {
  std::string name;
  size_t folder;  // the index of the folder it is in
  timespec time{};
  std::string bytes;
};

std::string read_all(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Writes a whole file in place, as three system calls: this is done for every input.
void write_all(const std::string& path, std::string_view bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return;
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n <= 0) break;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  ::close(fd);
}

// A file's type, size and modification time, in one call; nothing when it is gone.
std::optional<struct stat> file_status(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return std::nullopt;
  return st;
}

bool same_time(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

void set_modification_time(const std::string& path, const timespec& time) {
  const timespec times[2] = {{0, UTIME_OMIT}, time};
  ::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

// The names in a folder; none when it cannot be listed (the folder `Locked').
std::vector<std::string> names_in(const std::string& path) {
  std::vector<std::string> names;
  if (DIR* dir = ::opendir(path.c_str())) {
    while (const dirent* entry = ::readdir(dir)) {
      std::string_view name = entry->d_name;
      if (name != "." && name != "..") names.emplace_back(name);
    }
    ::closedir(dir);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// A name below the root: `entry' of the folder `dir' ("" is the root).
std::string name_below(const std::string& dir, std::string_view entry) {
  return dir.empty() ? std::string(entry) : dir + "/" + std::string(entry);
}

// What a name below the root was when the sandbox was made.
struct Made {
  bool folder;
  size_t index;  // into Sandbox::folders or Sandbox::files
};

struct Sandbox {
  std::string root;
  std::vector<Folder> folders;
  std::vector<File> files;
  std::unordered_map<std::string, Made> made;
  // The kernel's account of every change in the sandbox's folders (inotify), so that after an
  // input only the names it changed are looked at. A folder that cannot be watched (`Locked',
  // which may not be read) is asked for its time after every input instead.
  int changes = -1;
  std::vector<long> folder_of_watch;  // by watch descriptor; -1 for none
  std::vector<bool> watched;          // by folder

  std::string path_of(const std::string& name) const { return name.empty() ? root : root + "/" + name; }
};

void take_snapshot(Sandbox& s, const std::string& name) {
  std::string path = s.path_of(name);
  Folder folder{name, file_status(path)->st_mtim, names_in(path)};
  size_t index = s.folders.size();
  s.folders.push_back(folder);
  if (!name.empty()) s.made[name] = {true, index};
  for (const std::string& entry : folder.entries) {
    std::string below = name_below(name, entry);
    std::optional<struct stat> st = file_status(s.path_of(below));
    if (st && S_ISDIR(st->st_mode)) {
      take_snapshot(s, below);
    } else if (st) {
      s.made[below] = {false, s.files.size()};
      s.files.push_back({below, index, st->st_mtim, read_all(s.path_of(below))});
    }
  }
}

constexpr uint32_t WATCHED_CHANGES = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                     IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB | IN_DELETE_SELF |
                                     IN_MOVE_SELF | IN_ONLYDIR;
// Changes that add or remove a name, and so give the folder a new time.
constexpr uint32_t NAME_CHANGES = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
// Changes after which the watches no longer stand for the folders: the queue overflowed, or a
// watched folder was removed or moved.
constexpr uint32_t WATCH_LOST = IN_Q_OVERFLOW | IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED;

// True when a read of `n` bytes of changes left room for another event: it took the whole
// queue (a failed read took nothing, and nothing is left to take either).
bool took_whole_queue(ssize_t n, size_t buffer_size) {
  return n < 0 || static_cast<size_t>(n) + sizeof(inotify_event) + NAME_MAX + 1 <= buffer_size;
}

// The sandbox's own changes (putting it back) are no input's: dropped.
void drop_changes(const Sandbox& s) {
  char buffer[65536];
  for (ssize_t n = 1; s.changes >= 0 && n > 0;) {
    n = ::read(s.changes, buffer, sizeof buffer);
    if (took_whole_queue(n, sizeof buffer)) break;
  }
}

// (Re)watches every folder of the sandbox; the changes queued so far are dropped.
void watch_folders(Sandbox& s) {
  if (s.changes < 0) s.changes = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  s.folder_of_watch.clear();
  s.watched.assign(s.folders.size(), false);
  if (s.changes < 0) return;
  for (size_t i = 0; i < s.folders.size(); ++i) {
    int wd = ::inotify_add_watch(s.changes, s.path_of(s.folders[i].name).c_str(), WATCHED_CHANGES);
    if (wd < 0) continue;
    if (s.folder_of_watch.size() <= static_cast<size_t>(wd)) s.folder_of_watch.resize(wd + 1, -1);
    s.folder_of_watch[wd] = static_cast<long>(i);
    s.watched[i] = true;
  }
  drop_changes(s);
}

// The changes the kernel queued: the names below the root that changed, and the folders that
// gained or lost names (whose times are to be put back). False when the account is incomplete.
bool read_changes(const Sandbox& s, std::vector<std::string>& names, std::vector<bool>& folders) {
  alignas(inotify_event) char buffer[65536];
  bool complete = true;
  for (;;) {
    ssize_t n = ::read(s.changes, buffer, sizeof buffer);
    if (n <= 0) return complete && (n == 0 || errno == EAGAIN);
    bool whole_queue = took_whole_queue(n, sizeof buffer);
    for (ssize_t at = 0; at < n;) {
      const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
      at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
      if ((e->mask & WATCH_LOST) || e->wd < 0 ||
          static_cast<size_t>(e->wd) >= s.folder_of_watch.size() ||
          s.folder_of_watch[e->wd] < 0) {
        complete = false;
        continue;
      }
      size_t folder = static_cast<size_t>(s.folder_of_watch[e->wd]);
      if (e->len == 0 || (e->mask & NAME_CHANGES)) folders[folder] = true;
      if (e->len == 0) continue;
      std::string name = name_below(s.folders[folder].name, e->name);
      if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    if (whole_queue) return complete;
  }
}

// The sandbox goes with the process that made it; a crash leaves it to be looked at. A plain
// array, as it must outlive every static object the exit handler could outlast.
char sandbox_root[4096];
void remove_sandbox() {
  std::error_code ec;
  fs::permissions(fs::path(sandbox_root) / "Locked", fs::perms::owner_all, ec);
  fs::remove_all(sandbox_root, ec);
}

Sandbox& sandbox() {
  static Sandbox box = [] {
    Sandbox s;
    // In memory where the host has it: every input writes and renames dozens of files.
    std::error_code ec;
    fs::path scratch = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm")
                                                         : fs::temp_directory_path();
    const fs::path root = scratch / ("kelp-fuzz-" + std::to_string(::getpid()));
    s.root = root.native();
    fs::remove_all(root);
    fs::create_directories(root);
    std::snprintf(sandbox_root, sizeof sandbox_root, "%s", s.root.c_str());
    std::atexit(remove_sandbox);
    fs::copy(fs::path(KELP_SOURCE_DIR) / "examples/board", root, fs::copy_options::recursive);
    // Each input brings its own, written over this empty one.
    std::ofstream(root / MAIN_CONTROL_FILE, std::ios::trunc);
    std::ofstream(root / ".kelp.lock");  // as every run leaves it
    // A folder that can be passed through but neither listed nor written to, as on a board
    // whose sysop shares a tree with others (no effect when the fuzzer runs as root).
    fs::create_directory(root / "Locked");
    fs::permissions(root / "Locked", fs::perms::owner_exec | fs::perms::group_exec |
                                           fs::perms::others_exec);
    fs::current_path(root);
    ::setenv("KELP_DRIVE_C", s.root.c_str(), 1);
    for (const Setting& setting : SETTINGS) set_sandbox_value(setting);
    take_snapshot(s, "");
    watch_folders(s);
    return s;
  }();
  return box;
}

// Puts back one name below the root as the sandbox was made: removes it when the sandbox had
// no such name, rewrites it when its bytes or time are not as they were. `folders` receives the
// folders whose times are to be put back; `changed` is set when a file was removed or written.
// False when a folder of the sandbox was lost.
bool restore_name(const Sandbox& s, const std::string& name, std::vector<bool>& folders,
                  bool& changed) {
  std::string path = s.path_of(name);
  std::optional<struct stat> st = file_status(path);
  std::error_code ec;
  auto made = s.made.find(name);
  if (made == s.made.end()) {
    if (st && S_ISDIR(st->st_mode)) fs::remove_all(path, ec);
    else if (st) ::unlink(path.c_str());
    changed = changed || st;
    return true;
  }
  if (made->second.folder) {
    folders[made->second.index] = true;
    return st && S_ISDIR(st->st_mode);
  }
  const File& file = s.files[made->second.index];
  if (st && S_ISREG(st->st_mode) && static_cast<size_t>(st->st_size) == file.bytes.size() &&
      same_time(st->st_mtim, file.time))
    return true;
  // The next input writes its own main control file over whatever file holds the name.
  if (name == MAIN_CONTROL_FILE && st && S_ISREG(st->st_mode)) return true;
  if (st && !S_ISREG(st->st_mode)) fs::remove_all(path, ec);
  if (!st || !S_ISREG(st->st_mode)) folders[file.folder] = true;
  write_all(path, file.bytes);
  set_modification_time(path, file.time);
  changed = true;
  return true;
}

// Puts the sandbox back as it was made, looking at every folder and file.
void restore_everything(const Sandbox& s, std::vector<bool>& folders) {
  for (size_t i = 0; i < s.folders.size(); ++i) {
    const Folder& folder = s.folders[i];
    std::string path = s.path_of(folder.name);
    std::optional<struct stat> st = file_status(path);
    folders[i] = true;
    std::error_code ec;
    if (st && !S_ISDIR(st->st_mode)) fs::remove(path, ec);
    fs::create_directories(path, ec);
    for (const std::string& name : names_in(path))
      if (!std::binary_search(folder.entries.begin(), folder.entries.end(), name))
        fs::remove_all(path + "/" + name, ec);
  }
  bool changed = false;
  for (const File& file : s.files) restore_name(s, file.name, folders, changed);
}

// Puts the sandbox back as it was made, after an input. The kernel names what changed in each
// watched folder; an unwatched folder whose time is as it was holds what it held, as every
// name made, removed or renamed in a folder gives it a new time (kelp writes in place only
// files of names that the sandbox does not hold: message bases, markers, its commit record).
// When the kernel's account is incomplete, everything is looked at.
void restore(Sandbox& s) {
  std::vector<bool> folders(s.folders.size());
  std::vector<std::string> names;
  bool complete = s.changes >= 0 && read_changes(s, names, folders);
  for (size_t i = 0; complete && i < s.folders.size(); ++i) {
    if (s.watched[i]) continue;
    const Folder& folder = s.folders[i];
    std::optional<struct stat> st = file_status(s.path_of(folder.name));
    if (st && S_ISDIR(st->st_mode) && same_time(st->st_mtim, folder.time)) continue;
    folders[i] = true;
    for (const std::string& entry : names_in(s.path_of(folder.name)))
      names.push_back(name_below(folder.name, entry));
    for (const std::string& entry : folder.entries)
      names.push_back(name_below(folder.name, entry));
  }
  bool changed = false;
  for (const std::string& name : names)
    if (complete) complete = restore_name(s, name, folders, changed);
  if (!complete) restore_everything(s, folders);
  // Last, as putting the names back changes their folders' times again.
  for (size_t i = 0; i < s.folders.size(); ++i) {
    if (!folders[i]) continue;
    set_modification_time(s.path_of(s.folders[i].name), s.folders[i].time);
    changed = true;
  }
  // A sandbox left as it was queued no changes of its own.
  if (!complete) watch_folders(s);
  else if (changed) drop_changes(s);
}

// A file name of an input, kept inside the sandbox: letters, digits, '.', '_', '-', '$' and
// '/' between parts; no part may climb. Empty when the name is not one.
std::string safe_name(std::string_view name) {
  std::string out;
  size_t part_start = 0;
  for (char c : name) {
    bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
              c == '.' || c == '_' || c == '-' || c == '$' || c == '/';
    if (!ok) return {};
    if (c == '/') {
      std::string_view part = std::string_view(out).substr(part_start);
      if (part.empty() || part == "." || part == "..") return {};
      part_start = out.size() + 1;
    }
    out.push_back(c);
  }
  std::string_view last = std::string_view(out).substr(part_start);
  if (last.empty() || last == "." || last == "..") return {};
  return out;
}

// Splits an input into its files: the main control file, then each named one.
std::vector<std::pair<std::string, std::string>> board_files(std::string_view text) {
  std::vector<std::pair<std::string, std::string>> files = {{std::string(MAIN_CONTROL_FILE), {}}};
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    std::string_view line = text.substr(pos, end == std::string_view::npos ? end : end - pos + 1);
    pos = end == std::string_view::npos ? text.size() + 1 : end + 1;
    if (line.starts_with(SEPARATOR)) {
      std::string_view name = line.substr(SEPARATOR.size());
      if (name.ends_with('\n')) name.remove_suffix(1);
      std::string safe = safe_name(name);
      if (!safe.empty()) {
        files.emplace_back(safe, std::string());
        continue;
      }
    }
    files.back().second.append(line);
  }
  return files;
}

// Takes the board's lock as a second run of kelp would: through an open file of its own, so
// that the run's flock finds it taken. The run would wait for it KELP_LOCK_TIMEOUT seconds,
// which is cut to none, so that no input sleeps (a value that is no number stays, for the run
// to refuse).
int hold_board_lock(const Sandbox& s, std::vector<const Setting*>& changed) {
  int fd = ::open(s.path_of(".kelp.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd >= 0) ::flock(fd, LOCK_EX | LOCK_NB);
  const char* timeout = std::getenv("KELP_LOCK_TIMEOUT");
  char* end = nullptr;
  // An empty value is no setting, as for the run: it would wait its default time.
  if (timeout == nullptr || *timeout == '\0' || (std::strtod(timeout, &end) > 0 && *end == '\0'))
    changed.push_back(apply_setting("KELP_LOCK_TIMEOUT=0"));
  return fd;
}

void compile(const std::vector<std::string>& args) {
  RunState state;
  state.console.write = [](std::string_view) {};
  state.diagnostics.write = [](std::string_view) {};
  state.console.read_line = []() -> std::optional<std::string> { return std::nullopt; };
  try {
    run_kelp(state, args);
  } catch (const FatalError&) {
  }
}

}  // namespace

// No allocation stacks and a smaller quarantine: recording a stack for each of the many small
// allocations of a compile costs more than a fifth of the time. A report's input reproduces it
// with the full stacks: ASAN_OPTIONS=malloc_context_size=30 control_file_fuzz INPUT.
extern "C" const char* __asan_default_options() {
  return "malloc_context_size=0:quarantine_size_mb=16";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  Sandbox& s = sandbox();
  std::vector<std::string> first = {"board"};
  for (const SwitchBit& b : SWITCH_BITS)
    if (data[0] & b.bit) first.emplace_back(b.switch_text);
  first.emplace_back("-u");
  std::vector<std::string> second = first;
  std::vector<const Setting*> changed;
  bool hold_lock = false;
  std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  if (text.starts_with(ARGUMENTS)) {
    size_t end = std::min(text.find('\n'), text.size());
    std::string_view words = text.substr(ARGUMENTS.size(), end - ARGUMENTS.size());
    text.remove_prefix(std::min(end + 1, text.size()));
    bool split = words.find(" | ") != std::string_view::npos;
    bool second_only = false;
    for (size_t pos = 0; pos < words.size();) {
      size_t stop = std::min(words.find(' ', pos), words.size());
      std::string_view word = words.substr(pos, stop - pos);
      pos = stop + 1;
      if (word.empty()) continue;
      if (word == HELD_LOCK) {
        hold_lock = true;
        continue;
      }
      if (const Setting* setting = apply_setting(word)) {
        changed.push_back(setting);
        continue;
      }
      if (split && word == "|" && !second_only) {
        second_only = true;
        continue;
      }
      if (!second_only) first.emplace_back(word);
      if (!split || second_only) second.emplace_back(word);
    }
  }
  for (auto& [name, content] : board_files(text)) {
    for (size_t at = content.find(BOARD_ROOT); at != std::string::npos;
         at = content.find(BOARD_ROOT, at + s.root.size()))
      content.replace(at, BOARD_ROOT.size(), s.root);
    if (content.find(BOARD_DEVICE) != std::string::npos) {
      struct stat st {};
      const std::string device = ::stat(s.root.c_str(), &st) == 0 ? std::to_string(st.st_dev) : "0";
      for (size_t at = content.find(BOARD_DEVICE); at != std::string::npos;
           at = content.find(BOARD_DEVICE, at + device.size()))
        content.replace(at, BOARD_DEVICE.size(), device);
    }
    std::error_code ec;
    if (name.find('/') != std::string::npos)
      fs::create_directories(fs::path(s.path_of(name)).parent_path(), ec);
    write_all(s.path_of(name), content);
  }
  int lock = hold_lock ? hold_board_lock(s, changed) : -1;
  compile(first);
  if (lock >= 0) ::close(lock);  // and with it the lock
  compile(second);
  for (const Setting* setting : changed) set_sandbox_value(*setting);
  restore(s);
  return 0;
}
