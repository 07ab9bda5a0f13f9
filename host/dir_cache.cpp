#include "host/dir_cache.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "host/host_path.h"

namespace host {

// A directory is known by its device and inode, so that two spellings of one directory (a
// symlink, "..", two drive letters on one folder) share a listing and its changes.
using DirId = std::pair<dev_t, ino_t>;

struct Listing {
  bool readable = true;
  // The names of the directory by their lower-case form; several names may differ in case.
  std::unordered_map<std::string, std::vector<std::string>> by_folded;
};

struct DirCache {
  std::unordered_map<std::string, DirId> ids;  // the directories looked up so far, by path
  std::map<DirId, Listing> listings;
  std::vector<char> buffer;  // the one buffer every listing is read through
};

namespace {

thread_local DirCache* active = nullptr;

std::string folded(std::string_view name) {
  std::string f(name);
  for (char& c : f)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return f;
}

void add_name(Listing& listing, std::string_view name) {
  std::vector<std::string>& names = listing.by_folded[folded(name)];
  for (const std::string& n : names)
    if (n == name) return;
  names.emplace_back(name);
}

void remove_name(Listing& listing, std::string_view name) {
  auto it = listing.by_folded.find(folded(name));
  if (it == listing.by_folded.end()) return;
  std::erase(it->second, name);
  if (it->second.empty()) listing.by_folded.erase(it);
}

std::string answer(const Listing& listing, std::string_view name) {
  auto it = listing.by_folded.find(folded(name));
  if (it == listing.by_folded.end()) return {};
  const std::string* best = nullptr;
  for (const std::string& n : it->second) {
    if (n == name) return n;
    if (best == nullptr || n < *best) best = &n;
  }
  return *best;
}

// One spelling for each directory path where that costs nothing: "./Bbs/" is "Bbs".
std::string key_of(std::string dir) {
  while (dir.size() >= 2 && dir.compare(0, 2, "./") == 0) dir.erase(0, 2);
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir.empty() ? std::string(".") : dir;
}

std::string join(const std::string& dir, std::string_view name) {
  if (dir.empty()) return std::string(name);
  return dir.back() == '/' ? dir + std::string(name) : dir + "/" + std::string(name);
}

void read_listing(int fd, Listing& listing, std::vector<char>& buffer) {
  buffer.resize(32768);
  for (;;) {
    ssize_t n = ::getdents64(fd, buffer.data(), buffer.size());
    if (n < 0) {
      listing.readable = false;
      listing.by_folded.clear();
      return;
    }
    if (n == 0) return;
    for (ssize_t at = 0; at < n;) {
      const auto* e = reinterpret_cast<const dirent64*>(buffer.data() + at);
      std::string_view name = e->d_name;
      if (name != "." && name != "..") add_name(listing, name);
      at += e->d_reclen;
    }
  }
}

// The listing of a directory, read now when it has not been yet; none when `dir` is no
// directory.
Listing* listing_of(DirCache& cache, const std::string& dir) {
  std::string key = key_of(dir);
  if (auto it = cache.ids.find(key); it != cache.ids.end()) {
    if (auto l = cache.listings.find(it->second); l != cache.listings.end()) return &l->second;
  }
  int fd = ::open(key.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  struct stat st;
  if (fd < 0) {
    // A directory that may be searched but not read is looked up name by name.
    if (::stat(key.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return nullptr;
    DirId id{st.st_dev, st.st_ino};
    cache.ids[key] = id;
    auto [it, added] = cache.listings.try_emplace(id);
    if (added) it->second.readable = false;
    return &it->second;
  }
  if (::fstat(fd, &st) != 0) {
    ::close(fd);
    return nullptr;
  }
  DirId id{st.st_dev, st.st_ino};
  cache.ids[key] = id;
  auto [it, added] = cache.listings.try_emplace(id);
  if (added) read_listing(fd, it->second, cache.buffer);
  ::close(fd);
  return &it->second;
}

// The cached listing of the directory that holds `path`, when there is one to keep true.
Listing* cached_parent(DirCache& cache, const std::string& path, std::string& name) {
  size_t slash = path.find_last_of('/');
  std::string dir = slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
  name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.empty()) return nullptr;
  std::string key = key_of(dir);
  DirId id;
  if (auto it = cache.ids.find(key); it != cache.ids.end()) {
    id = it->second;
  } else {
    struct stat st;
    if (::stat(key.c_str(), &st) != 0) return nullptr;
    id = {st.st_dev, st.st_ino};
    cache.ids[key] = id;
  }
  auto l = cache.listings.find(id);
  return l == cache.listings.end() || !l->second.readable ? nullptr : &l->second;
}

bool entry_exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace

DirCacheScope::DirCacheScope() : cache_(new DirCache), outer_(active) { active = cache_; }

DirCacheScope::~DirCacheScope() {
  active = outer_;
  delete cache_;
}

std::string find_entry(const std::string& dir, std::string_view name) {
  if (active != nullptr) {
    Listing* listing = listing_of(*active, dir);
    if (listing == nullptr) return {};
    if (listing->readable) return answer(*listing, name);
    return entry_exists(join(dir, name)) ? std::string(name) : std::string();
  }
  if (entry_exists(join(dir, name))) return std::string(name);
  DirCache once;
  Listing* listing = listing_of(once, dir);
  return listing != nullptr && listing->readable ? answer(*listing, name) : std::string();
}

void note_entry_added(const std::string& path) {
  std::string name;
  if (active == nullptr) return;
  if (Listing* listing = cached_parent(*active, path, name)) add_name(*listing, name);
}

void note_entry_removed(const std::string& path) {
  std::string name;
  if (active == nullptr) return;
  if (Listing* listing = cached_parent(*active, path, name)) remove_name(*listing, name);
}

void note_directory_made(const std::string& path) {
  if (active == nullptr) return;
  note_entry_added(path);
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return;
  DirId id{st.st_dev, st.st_ino};
  active->ids[key_of(path)] = id;
  active->listings[id] = Listing{};
}

}  // namespace host
