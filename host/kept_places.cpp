// Places named in kelp's own files beside a board, and the folder handles that reach them
// without following a link.
#include "host/kept_places.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "host/descriptor_io.h"
#include "host/dir_cache.h"

namespace host {
namespace {

EntryType type_from_mode(mode_t mode) {
  if (S_ISREG(mode)) return EntryType::regular;
  if (S_ISDIR(mode)) return EntryType::directory;
  if (S_ISLNK(mode)) return EntryType::link;
  return EntryType::other;
}

// A name that stays in its folder.
bool plain_name(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

std::string joined(const std::string& base, std::string_view name) {
  if (base.empty() || base == ".") return std::string(name);
  return base.back() == '/' ? base + std::string(name) : base + "/" + std::string(name);
}

// The path lexically made whole: absolute, its parts joined by single slashes, without ".",
// ".." or empty parts and without a trailing slash ("/" for the root). ".." at the root stays
// there.
std::string whole_path(std::string_view path) {
  std::string whole;
  whole.reserve(path.size() + (path.starts_with('/') ? 0 : current_directory().size() + 1));
  auto add_parts = [&whole](std::string_view from) {
    for (size_t at = 0; at <= from.size();) {
      size_t slash = from.find('/', at);
      if (slash == std::string_view::npos) slash = from.size();
      std::string_view part = from.substr(at, slash - at);
      at = slash + 1;
      if (part.empty() || part == ".") continue;
      if (part == "..") {
        whole.resize(whole.empty() ? 0 : whole.find_last_of('/'));
        continue;
      }
      whole += '/';
      whole += part;
    }
  };
  if (!path.starts_with('/')) add_parts(current_directory());
  add_parts(path);
  return whole.empty() ? "/" : whole;
}

// The part of `path` below `base`, both whole, as "a/b/c"; nothing when it is not below it.
std::optional<std::string_view> below(std::string_view base, std::string_view path) {
  std::string_view rest;
  if (base == "/") {
    rest = path.substr(1);
  } else {
    if (!path.starts_with(base) || path.size() <= base.size() + 1 || path[base.size()] != '/')
      return std::nullopt;
    rest = path.substr(base.size() + 1);
  }
  if (rest.empty() || rest.find('\0') != std::string_view::npos) return std::nullopt;
  return rest;
}

// A place: the name of its base ("." or a drive's "C:") and the part below it.
std::string place_text(std::string_view base, std::string_view below) {
  std::string place;
  place.reserve(base.size() + 1 + below.size());
  place.append(base).append("/").append(below);
  return place;
}

// A place as a message shows it: a control byte in it as %XX, as the file holds it.
std::string shown_place(std::string_view place) {
  static constexpr char HEX[] = "0123456789ABCDEF";
  std::string out = "`";
  for (char c : place) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) {
      out += '%';
      out += HEX[u >> 4];
      out += HEX[u & 15];
    } else {
      out += c;
    }
  }
  return out + "'";
}

}  // namespace

std::optional<FileOwner> file_owner(const HostPath& path) {
  struct stat st;
  if (::stat(path.path.c_str(), &st) != 0) return std::nullopt;
  return FileOwner{static_cast<unsigned>(st.st_mode & 07777), st.st_uid, st.st_gid};
}

// ---- HeldFolder ----

std::optional<HeldFolder> HeldFolder::open(const std::string& path) {
  int fd = ::open(path.empty() ? "." : path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    if (is_absent_error(errno)) return std::nullopt;
    throw FileError{{path}, errno};
  }
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    int error = errno;
    ::close(fd);
    throw FileError{{path}, error};
  }
  return HeldFolder(fd, path, st.st_dev);
}

std::string HeldFolder::path_of(const std::string& name) const {
  return joined(path_, name);
}

EntryType HeldFolder::type_of(const std::string& name) const {
  struct stat st;
  if (!plain_name(name)) return EntryType::other;
  if (::fstatat(fd_.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
    return type_from_mode(st.st_mode);
  if (is_absent_error(errno)) return EntryType::absent;
  throw FileError{{path_of(name)}, errno};
}

std::optional<HeldFolder> HeldFolder::child(const std::string& name, EntryType& found) const {
  found = type_of(name);
  if (found != EntryType::directory) return std::nullopt;
  int fd = ::openat(fd_.get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    // Changed since it was looked at: whatever it is now, it is not used.
    if (errno == ELOOP || errno == ENOTDIR || is_absent_error(errno)) {
      found = EntryType::other;
      return std::nullopt;
    }
    throw FileError{{path_of(name)}, errno};
  }
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    int error = errno;
    ::close(fd);
    throw FileError{{path_of(name)}, error};
  }
  return HeldFolder(fd, path_of(name), st.st_dev);
}

std::optional<std::vector<std::string>> HeldFolder::names() const {
  int fd = ::openat(fd_.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  DIR* d = ::fdopendir(fd);
  if (d == nullptr) {
    ::close(fd);
    return std::nullopt;
  }
  return sorted_names(d);
}

std::optional<std::vector<uint8_t>> HeldFolder::read_regular(const std::string& name) const {
  if (!plain_name(name)) return std::nullopt;
  int fd = ::openat(fd_.get(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  std::optional<std::vector<uint8_t>> bytes = read_all(fd, SIZE_MAX);
  ::close(fd);
  return bytes;
}

bool HeldFolder::remove_regular(const std::string& name) const {
  if (type_of(name) != EntryType::regular) return false;
  if (::unlinkat(fd_.get(), name.c_str(), 0) != 0) return false;
  note_entry_removed(path_of(name));
  return true;
}

bool HeldFolder::remove_empty_folder(const std::string& name) const {
  if (type_of(name) != EntryType::directory) return false;
  if (::unlinkat(fd_.get(), name.c_str(), AT_REMOVEDIR) != 0) return false;
  note_directory_removed(path_of(name));
  return true;
}

bool HeldFolder::make_folder(const std::string& name) const {
  if (!plain_name(name) || ::mkdirat(fd_.get(), name.c_str(), 0777) != 0) return false;
  note_directory_made(path_of(name));
  return true;
}

bool HeldFolder::rename(const std::string& from, const std::string& to, std::string& error) const {
  if (!plain_name(from) || !plain_name(to)) {
    error = std::strerror(EINVAL);
    return false;
  }
  if (::renameat(fd_.get(), from.c_str(), fd_.get(), to.c_str()) != 0) {
    error = std::strerror(errno);
    return false;
  }
  note_entry_removed(path_of(from));
  note_entry_added(path_of(to));
  return true;
}

bool HeldFolder::write_new_file(const std::string& name, std::span<const uint8_t> bytes,
                                const std::optional<FileOwner>& like) const {
  if (!plain_name(name)) return false;
  // A copy is made private until it has its original's owner and mode; any other file takes
  // the mode of a new file.
  int fd = ::openat(fd_.get(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                    like ? 0600 : 0666);
  if (fd < 0) return false;
  note_file_made(path_of(name));
  bool ok = true;
  if (like) {
    // A copy never keeps a set-id bit. Where the original's group cannot be given, the copy's
    // group is this process's own and gets none of its access; where the owner cannot, the
    // owner is this process, and others get none either.
    mode_t mode = like->mode & 0777;
    const uid_t same_owner = static_cast<uid_t>(-1);
    if (::fchown(fd, like->uid, like->gid) != 0 && ::fchown(fd, same_owner, like->gid) != 0)
      mode &= ~static_cast<mode_t>(070);
    struct stat st;
    ok = ::fstat(fd, &st) == 0;
    if (ok && st.st_uid != like->uid) mode &= ~static_cast<mode_t>(07);
    ok = ok && ::fchmod(fd, mode) == 0;
  }
  ok = ok && write_all(fd, bytes.data(), bytes.size());
  ok = ::close(fd) == 0 && ok;
  if (!ok && ::unlinkat(fd_.get(), name.c_str(), 0) == 0) note_entry_removed(path_of(name));
  return ok;
}

// ---- places ----

std::optional<uint64_t> folder_device(const std::string& path) {
  struct stat st;
  std::string folder = path.find('/') == std::string::npos
                           ? std::string(".")
                           : path.substr(0, std::max<size_t>(path.find_last_of('/'), 1));
  // A folder the run has met (listed, made or looked at) is not asked about again.
  if (std::optional<dev_t> known = known_device(folder)) return static_cast<uint64_t>(*known);
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
  return st.st_dev;
}

BoardPlaces::BoardPlaces(const std::string& ctl_folder) : ctl_folder_(whole_path(ctl_folder)) {
  for (char letter : std::string_view("CABDEFGHIJKLMNOPQRSTUVWXYZ"))
    drive_roots_.emplace_back(letter, whole_path(drive_root(letter)));
}

std::optional<std::string> BoardPlaces::place_of(const std::string& host_path) const {
  const std::string path = whole_path(host_path);
  if (std::optional<std::string_view> rel = below(ctl_folder_, path)) return place_text(".", *rel);
  for (const auto& [letter, root] : drive_roots_) {
    if (std::optional<std::string_view> rel = below(root, path)) {
      const char drive[] = {letter, ':'};
      return place_text(std::string_view(drive, 2), *rel);
    }
  }
  return std::nullopt;
}

ReachedPlace reach_place(const std::string& ctl_folder, std::string_view place,
                         std::optional<uint64_t> device) {
  ReachedPlace reached;
  const std::string shown = shown_place(place);
  std::string base;
  std::string_view rest;
  if (place.starts_with("./")) {
    base = ctl_folder;
    rest = place.substr(2);
  } else if (place.size() > 3 && place[0] >= 'A' && place[0] <= 'Z' && place.substr(1, 2) == ":/") {
    base = drive_root(place[0]);
    rest = place.substr(3);
  } else {
    reached.problem = shown + ", which is not a place inside the board";
    return reached;
  }
  std::vector<std::string> parts;
  for (size_t start = 0;;) {
    size_t slash = rest.find('/', start);
    std::string_view part = rest.substr(start, slash - start);
    if (!plain_name(part)) {
      reached.problem = shown + ", which leads out of the board";
      return reached;
    }
    parts.emplace_back(part);
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  std::optional<HeldFolder> folder = HeldFolder::open(base);
  if (!folder) {
    reached.folder_missing = true;
    return reached;
  }
  std::string walked(place.substr(0, place.size() - rest.size()));
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    walked += parts[i];
    EntryType found = EntryType::absent;
    std::optional<HeldFolder> next = folder->child(parts[i], found);
    if (!next) {
      if (found == EntryType::absent) {
        reached.folder_missing = true;
      } else {
        reached.problem = shown + ", whose folder " + shown_place(walked) +
                          (found == EntryType::link ? " is a symbolic link" : " is not a folder");
      }
      return reached;
    }
    folder = std::move(next);
    walked += '/';
  }
  if (device && folder->device() != *device) {
    reached.problem = shown + ", whose folder is on another device than when it was recorded";
    return reached;
  }
  reached.folder = std::move(folder);
  reached.name = parts.back();
  return reached;
}

}  // namespace host
