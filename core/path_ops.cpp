// Paths as the control file gives them: qualified with the system path, tested on disk, and
// created after asking the operator.
#include "core/path_ops.h"

#include "core/ascii.h"
#include "core/notes.h"
#include "core/run_state.h"
#include "core/text_ops.h"
#include "host/files.h"

namespace {

bool has_drive(std::string_view path) { return path.size() >= 2 && path[1] == ':'; }

// An empty path counts as relative; one with a drive does not, even without a backslash after the
// colon.
bool is_relative(std::string_view path) {
  return !has_drive(path) && (path.empty() || (path[0] != '\\' && path[0] != '/'));
}


// Steps 3 to 5 of qualifying: the system path in front of a relative path, its drive in front
// of a path without one.
void qualify_with(const std::string& sys_path, std::string& path) {
  // With a system path of "C:\BBS\", "TEXT" becomes "C:\BBS\TEXT" and "\TEXT" becomes "C:\TEXT".
  // The parts are joined as they stand, so the system path must bring its drive and final
  // backslash.
  if (sys_path.empty()) return;
  if (is_relative(path)) path = sys_path + path;
  if (!has_drive(path)) path = std::string(1, sys_path[0]) + ":" + path;
}

}  // namespace

std::string system_path(const RunState& state) { return heap_string(state.heap, state.prm.sys_path); }

void qualify_path(const RunState& state, std::string& path) {
  drop_trailing_blanks(path);
  qualify_with(system_path(state), path);
}

void check_dir_path(RunState& state, std::string& path, bool warn) {
  drop_trailing_blanks(path);
  // An empty path gets no backslash, which would make it the root; qualifying turns it into the
  // system path.
  if (!path.empty() && path.back() != '\\') path.push_back('\\');
  qualify_with(system_path(state), path);
  if (warn && !dir_exists(path)) {
    proper_case(path);
    ::warn(state, cformat("\nWarning!  Path `%s' does not exist!\n", path.c_str()));
  }
}

// A drive root or a lone backslash counts as existing without asking the host, whether or not the
// drive has a folder. An empty path does not exist.
bool dir_exists(std::string_view path) {
  std::string copy(path);
  if (!copy.empty() && copy.back() != '\\') copy.push_back('\\');
  if (copy.size() >= 2 && is_ascii_letter(copy[0]) && copy[1] == ':' &&
      (copy.size() == 2 || (copy.size() == 3 && copy[2] == '\\')))
    return true;
  if (copy == "\\") return true;
  if (!copy.empty()) copy.pop_back();
  if (copy.empty()) return false;
  return host::is_directory(host::resolve_dos_path(copy));
}

bool file_exists(std::string_view path) {
  if (path.empty()) return false;
  return host::is_regular_file(host::resolve_dos_path(path));
}

namespace {

bool make_one_directory(const std::string& dos_path, std::vector<std::string>& made) {
  host::HostPath folder = host::resolve_dos_path(dos_path);
  if (!host::make_directory(folder)) return false;
  made.push_back(folder.path);
  return true;
}

}  // namespace

int make_dir_tree(std::string_view path, std::vector<std::string>& made) {
  std::string copy(path);
  if (!copy.empty() && copy.back() == '\\' && copy.size() != 3) copy.pop_back();
  // The separators that end a parent to make if it is not there: not the one after the root
  // of a drive, nor a leading backslash (the root of the current drive).
  std::vector<size_t> ends;
  for (size_t i = 0; i < copy.size(); ++i)
    if (copy[i] == '\\' && i != 0 && !(i == 2 && copy[1] == ':')) ends.push_back(i);
  // Where no part is "." or "..", a parent that is there has every folder above it there, and
  // one that is not has none below it: the parents are asked for from the nearest up (a
  // board's folders share their parents), and those below the nearest one there are made.
  if (copy.find("\\.") == std::string::npos && copy.find("/.") == std::string::npos) {
    size_t there = ends.size();
    while (there > 0 && !dir_exists(copy.substr(0, ends[there - 1]))) --there;
    for (size_t k = there; k < ends.size(); ++k)
      if (!make_one_directory(copy.substr(0, ends[k]), made)) return -1;
  } else {
    for (size_t end : ends) {
      std::string parent = copy.substr(0, end);
      if (!dir_exists(parent) && !make_one_directory(parent, made)) return -1;
    }
  }
  return make_one_directory(copy, made) ? 0 : -1;
}

void make_marker(RunState& state, const std::string& dos_name) {
  std::string found;
  host::HostPath marker = host::resolve_dos_path(dos_name);
  bool there = host::is_regular_file(marker);
  if (host::make_marker_file(marker, found)) {
    if (!there) state.outputs.made_files.push_back(marker.path);
    return;
  }
  warn_skipped_output(state, cformat("\n\aWarning!  Can't create `%s'!\n", dos_name.c_str()));
  if (!found.empty())
    note_once(state, "marker " + dos_name,
              cformat("`%s' is %s; kelp neither follows nor replaces it.", dos_name.c_str(),
                      found.c_str()));
}

int create_dir_prompt(RunState& state, std::string_view path) {
  const std::string shown(path);
  const bool check = state.long_options.check;
  if (check && dir_planned(state, shown)) return 0;
  if (check && !state.options.unattended) {
    note_once(state, "check-prompt",
              "--check asks no questions and takes each answer as no; with -u it shows the "
              "directories a run would create.");
    return 0;
  }
  for (;;) {
    std::string answer;
    if (!state.options.unattended) {
      state.console.print(cformat("\rCreate dir `%s' [Y,n]? ", shown.c_str()));
      std::optional<std::string> line = state.console.read_line();
      if (line) answer = line->substr(0, 119);
      if (!answer.empty()) answer[0] = ascii_upper(answer[0]);
      reprint_progress(state.progress, state.console);
    }
    if (state.options.unattended || answer.empty() || answer[0] == 'Y') {
      // Making a directory that was asked for is no warning (--strict lets it be).
      state.console.print(cformat("\rCreating directory `%s'\n", shown.c_str()));
      reprint_progress(state.progress, state.console);
      if (check) {
        plan_dir(state, shown);
        return 0;
      }
      int result = make_dir_tree(shown, state.outputs.made_folders);
      if (state.options.empty_dir_marker) {
        std::string marker = shown;
        if (marker.empty() || marker.back() != '\\') marker.push_back('\\');
        marker += "$EMPTY$.DIR";
        make_marker(state, marker);
      }
      return result;
    }
    if (answer[0] == 'N') return 0;
  }
}
