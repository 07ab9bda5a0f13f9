// DOS paths onto the host file system: drive letters from KELP_DRIVE_<L>, both separators,
// and case-insensitive lookup of every component.
#include "host/host_path.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>

#include "host/dos_names.h"
#include "host/dir_cache.h"

namespace host {
namespace {

namespace fs = std::filesystem;

char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Adds a path part in place, so that a walk grows one string rather than making a new one
// for every part.
void append_part(std::string& dir, std::string_view name) {
  if (!dir.empty() && dir.back() != '/') dir.push_back('/');
  dir.append(name);
}

// DOS ends a name at a trailing dot when it has no extension: ORIGIN. is ORIGIN.
std::string_view dos_component(std::string_view comp) {
  if (comp != "." && comp != ".." && comp.size() > 1 && comp.back() == '.') comp.remove_suffix(1);
  return comp;
}

// The KELP_DRIVE_<L> setting of a drive letter; null when it is not set or empty.
const char* drive_setting(char drive) {
  char letter = static_cast<char>(drive >= 'a' && drive <= 'z' ? drive - 'a' + 'A' : drive);
  std::string var = std::string("KELP_DRIVE_") + letter;
  const char* root = std::getenv(var.c_str());
  return root != nullptr && *root != '\0' ? root : nullptr;
}

// How many levels the current directory lies below the root of C:, the current drive: as
// far as a relative path may climb with "..". None when it lies outside that root.
size_t find_depth_below_current_drive_root() {
  std::error_code ec;
  fs::path cwd = fs::weakly_canonical(fs::current_path(ec), ec);
  fs::path root = fs::weakly_canonical(fs::absolute(drive_root('C'), ec), ec);
  fs::path below = cwd.lexically_relative(root);
  if (below.empty() || *below.begin() == "..") return 0;
  size_t depth = 0;
  for (const fs::path& part : below)
    if (part != "." && !part.empty()) ++depth;
  return depth;
}

// The same, worked out once a run: neither the current directory nor the drives change in one.
size_t depth_below_current_drive_root() {
  if (std::optional<size_t> known = known_depth_below_drive_root()) return *known;
  size_t depth = find_depth_below_current_drive_root();
  note_depth_below_drive_root(depth);
  return depth;
}

// DOS takes either slash for a separator.
bool is_separator(char c) { return c == '\\' || c == '/'; }

// Where a walk has come: the host path so far, and whether its last part was found (a name
// after one that is not there is not looked up either).
struct Walked {
  std::string dir;
  bool looking = true;
};

// One more name of a walk, looked up without regard to case while the walk still finds them;
// the name as the host has it (or as written, when it is not there).
std::string walk_name(Walked& walked, std::string name, ListingsAsked* asked) {
  if (walked.looking) {
    std::string found = find_entry(walked.dir, name, asked);
    if (found.empty()) {
      walked.looking = false;
    } else {
      name = std::move(found);
    }
  }
  append_part(walked.dir, name);
  return name;
}

// Appends the components of `rest` to `base`, looking each up without regard to case. As on
// DOS, ".." never climbs above the drive's root: a path from the root stays under it, and a
// relative path climbs from the current directory at most to the root of C:. `asked` learns
// the listings the walk asked, `reports` the names it reported.
Walked walk(const std::string& base, std::string_view rest, bool rooted, ListingsAsked& asked,
            std::vector<NameReport>& reports) {
  std::vector<std::string> parts;
  std::optional<size_t> climb_left;
  auto current = [&]() {
    std::string path = base;
    for (const std::string& p : parts) append_part(path, p);
    return path;
  };
  Walked walked{{}, true};
  walked.dir.reserve(base.size() + rest.size() + 16);
  walked.dir = base;
  size_t i = 0;
  while (i <= rest.size()) {
    size_t j = i;
    while (j < rest.size() && !is_separator(rest[j])) ++j;
    std::string_view comp = dos_component(rest.substr(i, j - i));
    i = j + 1;
    if (comp.empty() || comp == ".") continue;
    if (comp == "..") {
      if (!parts.empty() && parts.back() != "..") {
        parts.pop_back();
      } else if (!rooted) {
        if (!climb_left) climb_left = depth_below_current_drive_root();
        if (*climb_left > 0) {
          --*climb_left;
          parts.emplace_back("..");
        }
      }
      walked = {current(), true};
      continue;
    }
    parts.push_back(walk_name(walked, dos_lookup_name(comp, reports), &asked));
  }
  return walked;
}

// Where the root of a DOS path lies: the drive's root (C:'s for a path from "\"), or the
// current directory for a relative path; `rest` is what follows.
struct PathStart {
  std::string base;
  std::string_view rest;
  bool rooted = true;
};
bool has_drive(std::string_view dos_path) {
  return dos_path.size() >= 2 && dos_path[1] == ':' &&
         ((dos_path[0] >= 'A' && dos_path[0] <= 'Z') || (dos_path[0] >= 'a' && dos_path[0] <= 'z'));
}

PathStart start_of(std::string_view dos_path) {
  if (has_drive(dos_path)) return {drive_root(dos_path[0]), dos_path.substr(2), true};
  if (!dos_path.empty() && is_separator(dos_path[0])) return {drive_root('C'), dos_path, true};
  return {".", dos_path, false};
}

// The folder part of a DOS path resolved: taken from the run's cache while the listings it
// was resolved through are unchanged (its reports told again), else walked and kept.
// `room`: what the caller will add to the path, so that it is made once.
Walked resolved_folder(std::string_view dos_folder, size_t room) {
  if (const ResolvedFolder* known = known_resolved_folder(dos_folder)) {
    report_names(known->reports);
    Walked walked{{}, known->found};
    walked.dir.reserve(known->path.size() + room);
    walked.dir = known->path;
    return walked;
  }
  PathStart start = start_of(dos_folder);
  ListingsAsked asked;
  std::vector<NameReport> reports;
  Walked walked = walk(start.base, start.rest, start.rooted, asked, reports);
  note_resolved_folder(dos_folder, {walked.dir, walked.looking, std::move(reports)},
                       std::move(asked));
  return walked;
}

}  // namespace

bool same_name_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
  return true;
}

size_t IgnoringCaseHash::operator()(std::string_view name) const {
  size_t h = 14695981039346656037ull;  // FNV-1a over the folded letters
  for (char c : name) h = (h ^ static_cast<unsigned char>(ascii_lower(c))) * 1099511628211ull;
  return h;
}

std::string name_key(std::string_view name) {
  std::string key(name);
  for (char& c : key) c = ascii_lower(c);
  return key;
}

std::string drive_root(char drive) {
  const char* root = drive_setting(drive);
  return root != nullptr ? root : ".";
}

bool drive_is_mapped(char drive) { return drive_setting(drive) != nullptr; }

std::string current_directory() {
  // A run never changes its directory: asked once a run (every place kelp records asks).
  if (std::optional<std::string> known = known_current_directory()) return *known;
  std::string dir(256, '\0');
  while (::getcwd(dir.data(), dir.size()) == nullptr) {
    if (errno != ERANGE) return {};
    dir.resize(dir.size() * 2);
  }
  dir.resize(std::char_traits<char>::length(dir.c_str()));
  note_current_directory(dir);
  return dir;
}

HostPath resolve_dos_path(std::string_view dos_path) {
  const bool drive = has_drive(dos_path);
  if (drive) report_drive_use(dos_path[0]);
  // The folder part, up to the last separator (or the drive), is resolved once for all the
  // files in it; the last name, when it is a plain one, is looked up there.
  size_t after_separator = dos_path.size();
  while (after_separator > 0 && !is_separator(dos_path[after_separator - 1])) --after_separator;
  size_t folder_end = after_separator > 0 ? after_separator : drive ? 2 : 0;
  std::string_view last = dos_component(dos_path.substr(folder_end));
  if (last.empty() || last == "." || last == "..") folder_end = dos_path.size();
  std::string path;
  try {
    Walked walked = resolved_folder(dos_path.substr(0, folder_end), last.size() + 1);
    if (folder_end < dos_path.size()) walk_name(walked, dos_lookup_name(last), nullptr);
    path = std::move(walked.dir);
  } catch (FileError& e) {
    e.path.shown = std::string(dos_path);  // named as the control file names it
    throw;
  }
  if (path.size() > 2 && path.compare(0, 2, "./") == 0) path.erase(0, 2);
  return HostPath{std::move(path), std::string(dos_path)};
}

HostPath resolve_host_path(std::string_view host_path) {
  std::string path(host_path);
  const std::string shown(host_path);
  size_t slash = path.find_last_of('/');
  std::string dir = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.empty()) return HostPath{path, shown};
  std::string found;
  try {
    found = find_entry(dir, name);
  } catch (FileError& e) {
    e.path.shown = shown;
    throw;
  }
  if (found.empty()) return HostPath{path, shown};
  return HostPath{dir + found, shown};
}

}  // namespace host
