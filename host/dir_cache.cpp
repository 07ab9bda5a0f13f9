// The listings of host directories, read at most once a run, and the facts of the host that
// hold for a whole run.
#include "host/dir_cache.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "host/host_path.h"

namespace host {
namespace {

// A directory is known by its device and inode, so that two spellings of one directory (a
// symlink, "..", two drive letters on one folder) share a listing and its changes.
using DirId = std::pair<dev_t, ino_t>;

struct DirIdHash {
  size_t operator()(const DirId& id) const {
    return std::hash<uint64_t>{}(static_cast<uint64_t>(id.first) * 0x9E3779B97F4A7C15ull ^
                                 static_cast<uint64_t>(id.second));
  }
};
struct TextHash {
  using is_transparent = void;
  size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

// The names of a directory that differ only in case: the first met is the key of their entry,
// and its kind (a dirent type: DT_REG, DT_DIR, or DT_UNKNOWN when a stat must tell) goes with
// it; the others (rare, so the vector is nearly always empty) are known by name only.
struct SameNames {
  unsigned char kind = DT_UNKNOWN;
  std::vector<std::string> others;
};

struct Listing {
  bool readable = true;
  // Set anew whenever a name is added or removed, from a clock that never goes back, so that a
  // folder resolved through this listing is known to hold while it is unchanged.
  uint64_t version = 0;
  // The names of kelp's own temporaries in the directory (".NAME.kelp-XXXXXX"), so that the
  // stale ones beside an output are found without reading the directory again.
  std::vector<std::string> temporaries;
  std::unordered_map<std::string, SameNames, IgnoringCaseHash, IgnoringCaseEqual> names;
};

// A folder resolved, with the listings its walk asked.
struct KeptFolder {
  ResolvedFolder folder;
  ListingsAsked asked;
};

}  // namespace

struct DirCache {
  // The directories looked up so far, by their host path.
  std::unordered_map<std::string, DirId, TextHash, std::equal_to<>> ids;
  std::unordered_map<DirId, Listing, DirIdHash> listings;
  // The one buffer every listing is read through: made for the first listing, never cleared
  // (the kernel fills what is read).
  std::unique_ptr<char[]> buffer;
  std::optional<size_t> depth_below_drive_root;
  std::optional<std::string> current_directory;
  std::optional<bool> long_names;
  std::unordered_map<std::string, bool, TextHash, std::equal_to<>> may_add_names;
  // The folders resolved so far (by the DOS folder as written). Dropped whole when a listing
  // goes, so that no kept one names a listing that is not there.
  std::unordered_map<std::string, KeptFolder, TextHash, std::equal_to<>> resolved;
};

namespace {

thread_local DirCache* active = nullptr;

// The clock of the listings' versions: a listing made or changed takes the next tick.
thread_local uint64_t listing_clock = 0;

void changed(Listing& listing) { listing.version = ++listing_clock; }

// A listing goes (or is replaced): the folders resolved through it go too.
void forget_resolved(DirCache& cache) { cache.resolved.clear(); }

bool is_temporary_name(std::string_view name) {
  return name.starts_with('.') && name.find(".kelp-") != std::string_view::npos;
}

// Only a regular file and a directory are kinds a listing vouches for: a symbolic link is
// asked about, as a stat follows it.
unsigned char known_kind_of(unsigned char dirent_type) {
  return dirent_type == DT_REG || dirent_type == DT_DIR ? dirent_type
                                                        : static_cast<unsigned char>(DT_UNKNOWN);
}

void add_name(Listing& listing, std::string_view name, unsigned char kind) {
  changed(listing);
  if (is_temporary_name(name) && std::ranges::find(listing.temporaries, name) ==
                                     listing.temporaries.end())
    listing.temporaries.emplace_back(name);
  auto it = listing.names.find(name);
  if (it == listing.names.end()) {
    listing.names.emplace(std::string(name), SameNames{known_kind_of(kind), {}});
    return;
  }
  // A name made again (a file renamed over another) has the kind of what it is now.
  if (it->first == name) {
    it->second.kind = known_kind_of(kind);
    return;
  }
  std::vector<std::string>& others = it->second.others;
  if (std::ranges::find(others, name) == others.end()) others.emplace_back(name);
}

void remove_name(Listing& listing, std::string_view name) {
  changed(listing);
  if (is_temporary_name(name)) std::erase(listing.temporaries, name);
  auto it = listing.names.find(name);
  if (it == listing.names.end()) return;
  if (it->first != name) {
    std::erase(it->second.others, name);
    return;
  }
  std::vector<std::string> others = std::move(it->second.others);
  listing.names.erase(it);
  if (others.empty()) return;
  std::string key = std::move(others.back());
  others.pop_back();
  listing.names.emplace(std::move(key), SameNames{DT_UNKNOWN, std::move(others)});
}

std::string answer(const Listing& listing, std::string_view name) {
  auto it = listing.names.find(name);
  if (it == listing.names.end()) return {};
  const std::string* best = &it->first;
  for (const std::string& n : it->second.others) {
    if (n == name) return n;
    if (n < *best) best = &n;
  }
  if (it->first == name) return it->first;
  return *best;
}

// What a listing tells of `name`: absent, a regular file, a directory, or nothing certain.
EntryKind kind_in(const Listing& listing, std::string_view name) {
  auto it = listing.names.find(name);
  if (it == listing.names.end()) return EntryKind::absent;
  if (it->first != name) {
    const std::vector<std::string>& others = it->second.others;
    return std::ranges::find(others, name) == others.end() ? EntryKind::absent
                                                           : EntryKind::unknown;
  }
  switch (it->second.kind) {
    case DT_REG: return EntryKind::regular_file;
    case DT_DIR: return EntryKind::directory;
    default: return EntryKind::unknown;
  }
}

// One spelling for each directory path where that costs nothing: "./Bbs/" is "Bbs".
std::string_view key_of(std::string_view dir) {
  while (dir.size() >= 2 && dir.substr(0, 2) == "./") dir.remove_prefix(2);
  while (dir.size() > 1 && dir.back() == '/') dir.remove_suffix(1);
  return dir.empty() ? std::string_view(".") : dir;
}

std::string join(const std::string& dir, std::string_view name) {
  if (dir.empty()) return std::string(name);
  return dir.back() == '/' ? dir + std::string(name) : dir + "/" + std::string(name);
}

constexpr size_t LISTING_BUFFER_SIZE = 32768;

// Reads a whole directory; a fault while reading it is a FileError (its listing would be
// incomplete, and a name missing from it would be taken for one that is not there).
void read_listing(int fd, const std::string& dir, Listing& listing,
                  std::unique_ptr<char[]>& buffer) {
  if (!buffer) buffer = std::make_unique_for_overwrite<char[]>(LISTING_BUFFER_SIZE);
  for (;;) {
    ssize_t n = ::getdents64(fd, buffer.get(), LISTING_BUFFER_SIZE);
    if (n < 0) {
      int error = errno;
      listing.names.clear();
      listing.temporaries.clear();
      ::close(fd);
      throw FileError{HostPath{dir, dir}, error};
    }
    if (n == 0) return;
    for (ssize_t at = 0; at < n;) {
      const auto* e = reinterpret_cast<const dirent64*>(buffer.get() + at);
      std::string_view name = e->d_name;
      if (name != "." && name != "..") add_name(listing, name, e->d_type);
      at += e->d_reclen;
    }
  }
}

// The listing of a directory, read now when it has not been yet; none when `dir` is no
// directory.
Listing* listing_of(DirCache& cache, const std::string& dir) {
  std::string_view key_view = key_of(dir);
  if (auto it = cache.ids.find(key_view); it != cache.ids.end()) {
    if (auto l = cache.listings.find(it->second); l != cache.listings.end()) return &l->second;
  }
  std::string key(key_view);
  int fd = ::open(key.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  struct stat st;
  if (fd < 0) {
    int open_error = errno;
    if (is_absent_error(open_error)) return nullptr;
    if (::stat(key.c_str(), &st) != 0) {
      if (is_absent_error(errno)) return nullptr;
      throw FileError{HostPath{key, key}, errno};
    }
    if (!S_ISDIR(st.st_mode)) return nullptr;
    // A directory that may be searched but not read is looked up name by name; any other
    // fault of opening it is no absence.
    if (open_error != EACCES) throw FileError{HostPath{key, key}, open_error};
    DirId id{st.st_dev, st.st_ino};
    cache.ids.insert_or_assign(key, id);
    auto [it, added] = cache.listings.try_emplace(id);
    if (added) {
      it->second.readable = false;
      changed(it->second);
    }
    return &it->second;
  }
  if (::fstat(fd, &st) != 0) {
    int error = errno;
    ::close(fd);
    throw FileError{HostPath{key, key}, error};
  }
  DirId id{st.st_dev, st.st_ino};
  cache.ids[key] = id;
  auto [it, added] = cache.listings.try_emplace(id);
  if (added) {
    changed(it->second);
    try {
      read_listing(fd, key, it->second, cache.buffer);
    } catch (const FileError&) {
      cache.listings.erase(it);
      forget_resolved(cache);
      throw;
    }
  }
  ::close(fd);
  return &it->second;
}

// The cached listing of the directory that holds `path`, when it has been read; `name`
// receives the last part of `path`. A directory not looked up yet is asked for its identity
// only when `may_ask` (as a change to it must reach every name it is cached under).
Listing* cached_parent(DirCache& cache, std::string_view path, std::string_view& name,
                       bool may_ask) {
  size_t slash = path.find_last_of('/');
  std::string_view dir = slash == std::string_view::npos ? "." : path.substr(0, slash + 1);
  name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  if (name.empty() || name == "." || name == "..") return nullptr;
  std::string_view key = key_of(dir);
  DirId id;
  if (auto it = cache.ids.find(key); it != cache.ids.end()) {
    id = it->second;
  } else {
    std::string dir_path(key);
    struct stat st;
    if (!may_ask || ::stat(dir_path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return nullptr;
    id = {st.st_dev, st.st_ino};
    cache.ids.emplace(std::move(dir_path), id);
  }
  auto l = cache.listings.find(id);
  return l == cache.listings.end() || !l->second.readable ? nullptr : &l->second;
}

// What the listings tell of `path` without a system call. A directory the run has met is one;
// "NAME/" is a directory or nothing, and below a name that is not there, or is a file,
// nothing is there either.
EntryKind kind_below(DirCache& cache, std::string_view path) {
  if (cache.ids.contains(key_of(path))) return EntryKind::directory;
  bool as_folder = false;
  while (path.size() > 1 && path.back() == '/') {
    path.remove_suffix(1);
    as_folder = true;
  }
  std::string_view name;
  if (const Listing* listing = cached_parent(cache, path, name, false)) {
    EntryKind kind = kind_in(*listing, name);
    return as_folder && kind == EntryKind::regular_file ? EntryKind::absent : kind;
  }
  size_t slash = path.find_last_of('/');
  if (name.empty() || name == "." || name == ".." || slash == std::string_view::npos ||
      slash == 0)
    return EntryKind::unknown;
  EntryKind parent = kind_below(cache, path.substr(0, slash));
  return parent == EntryKind::absent || parent == EntryKind::regular_file ? EntryKind::absent
                                                                          : EntryKind::unknown;
}

// Only "no such file" is absence; any other fault of the lookup is a FileError.
bool entry_exists(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) == 0) return true;
  if (!is_absent_error(errno)) throw FileError{HostPath{path, path}, errno};
  return false;
}

}  // namespace

DirCacheScope::DirCacheScope() : cache_(std::make_unique<DirCache>()), outer_(active) {
  active = cache_.get();
}

DirCacheScope::~DirCacheScope() { active = outer_; }

std::string find_entry(const std::string& dir, std::string_view name, ListingsAsked* asked) {
  if (active != nullptr) {
    Listing* listing = listing_of(*active, dir);
    if (listing == nullptr || !listing->readable) {
      if (asked != nullptr) asked->keepable = false;
      if (listing == nullptr) return {};
      return entry_exists(join(dir, name)) ? std::string(name) : std::string();
    }
    if (asked != nullptr) asked->asked.emplace_back(listing, listing->version);
    return answer(*listing, name);
  }
  if (entry_exists(join(dir, name))) return std::string(name);
  DirCache once;
  Listing* listing = listing_of(once, dir);
  return listing != nullptr && listing->readable ? answer(*listing, name) : std::string();
}

std::vector<std::string> temporaries_in(const std::string& dir, std::string_view prefix) {
  std::vector<std::string> found;
  auto take = [&](const Listing& listing) {
    for (const std::string& name : listing.temporaries)
      if (name.starts_with(prefix)) found.push_back(name);
  };
  if (active != nullptr) {
    if (Listing* listing = listing_of(*active, dir); listing != nullptr && listing->readable)
      take(*listing);
    return found;
  }
  DirCache once;
  if (Listing* listing = listing_of(once, dir); listing != nullptr && listing->readable)
    take(*listing);
  return found;
}

EntryKind known_kind(const std::string& path) {
  return active == nullptr ? EntryKind::unknown : kind_below(*active, path);
}

bool known_absent(const std::string& path) { return known_kind(path) == EntryKind::absent; }

namespace {

void note_added(const std::string& path, unsigned char kind) {
  std::string_view name;
  if (active == nullptr) return;
  if (Listing* listing = cached_parent(*active, path, name, true)) add_name(*listing, name, kind);
}

}  // namespace

void note_entry_added(const std::string& path) { note_added(path, DT_UNKNOWN); }

void note_file_made(const std::string& path) { note_added(path, DT_REG); }

void note_entry_removed(const std::string& path) {
  std::string_view name;
  if (active == nullptr) return;
  if (Listing* listing = cached_parent(*active, path, name, true)) remove_name(*listing, name);
}

void note_directory_removed(const std::string& path) {
  if (active == nullptr) return;
  note_entry_removed(path);
  active->may_add_names.erase(std::string(key_of(path)));
  auto it = active->ids.find(key_of(path));
  if (it == active->ids.end()) return;
  DirId id = it->second;
  active->listings.erase(id);
  forget_resolved(*active);
  std::erase_if(active->ids, [&](const auto& entry) { return entry.second == id; });
}

void note_directory_seen(const std::string& path, const struct stat& st) {
  if (active == nullptr) return;
  active->ids.try_emplace(std::string(key_of(path)), DirId{st.st_dev, st.st_ino});
}

void note_directory_made(const std::string& path) {
  if (active == nullptr) return;
  note_added(path, DT_DIR);
  // The run owns what it made: it may add names there when the mask left the owner's write and
  // search bits, as open() would find, without asking.
  static const bool made_folders_take_names = [] {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return ::geteuid() == 0 || (0777 & ~mask & 0300) == 0300;
  }();
  active->may_add_names.insert_or_assign(std::string(key_of(path)), made_folders_take_names);
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return;
  DirId id{st.st_dev, st.st_ino};
  auto [at, added] = active->ids.insert_or_assign(std::string(key_of(path)), id);
  Listing& listing = active->listings[id];
  // A folder made where the run knew another one, or whose listing it had: what was resolved
  // through that one no longer holds.
  if (!added || !listing.names.empty() || listing.version != 0) forget_resolved(*active);
  listing = Listing{};
  changed(listing);
}

const ResolvedFolder* known_resolved_folder(std::string_view dos_folder) {
  if (active == nullptr) return nullptr;
  auto it = active->resolved.find(dos_folder);
  if (it == active->resolved.end()) return nullptr;
  for (const auto& [listing, version] : it->second.asked.asked)
    if (static_cast<const Listing*>(listing)->version != version) return nullptr;
  return &it->second.folder;
}

void note_resolved_folder(std::string_view dos_folder, ResolvedFolder folder,
                          ListingsAsked asked) {
  if (active == nullptr || !asked.keepable) return;
  // A bound on what is kept: the folders of a board are resolved near one another.
  constexpr size_t MOST_KEPT = 1024;
  if (active->resolved.size() >= MOST_KEPT) active->resolved.clear();
  KeptFolder kept{std::move(folder), std::move(asked)};
  auto it = active->resolved.find(dos_folder);
  if (it != active->resolved.end()) {
    it->second = std::move(kept);
  } else {
    active->resolved.emplace(std::string(dos_folder), std::move(kept));
  }
}

std::optional<std::string> known_current_directory() {
  return active != nullptr ? active->current_directory : std::nullopt;
}

void note_current_directory(const std::string& dir) {
  if (active != nullptr && !dir.empty()) active->current_directory = dir;
}

std::optional<dev_t> known_device(std::string_view dir) {
  if (active == nullptr) return std::nullopt;
  auto it = active->ids.find(key_of(dir));
  return it == active->ids.end() ? std::nullopt : std::optional<dev_t>(it->second.first);
}

std::optional<size_t> known_depth_below_drive_root() {
  return active != nullptr ? active->depth_below_drive_root : std::nullopt;
}

void note_depth_below_drive_root(size_t depth) {
  if (active != nullptr) active->depth_below_drive_root = depth;
}

std::optional<bool> known_may_add_names(const std::string& dir) {
  if (active == nullptr) return std::nullopt;
  auto it = active->may_add_names.find(key_of(dir));
  return it == active->may_add_names.end() ? std::nullopt : std::optional<bool>(it->second);
}

void note_may_add_names(const std::string& dir, bool may) {
  if (active != nullptr) active->may_add_names.insert_or_assign(std::string(key_of(dir)), may);
}

std::optional<bool> known_long_names() {
  return active != nullptr ? active->long_names : std::nullopt;
}

void note_long_names(bool wanted) {
  if (active != nullptr) active->long_names = wanted;
}

}  // namespace host
