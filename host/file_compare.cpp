// Listing folders and comparing files byte for byte for a comparison of two output trees.
#include "host/file_compare.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace host {
namespace {

FolderEntry::Kind kind_of_mode(mode_t mode) {
  if (S_ISREG(mode)) return FolderEntry::Kind::regular_file;
  if (S_ISDIR(mode)) return FolderEntry::Kind::folder;
  if (S_ISLNK(mode)) return FolderEntry::Kind::link;
  return FolderEntry::Kind::other;
}

// Reads as much as fills `size` bytes, or to the end of the file; -1 on an error.
ssize_t read_full(int fd, uint8_t* buffer, size_t size) {
  size_t done = 0;
  while (done < size) {
    ssize_t n = ::read(fd, buffer + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return static_cast<ssize_t>(done);
}

// Opened without following a link, and without waiting on a FIFO; -1 unless a regular file.
int open_regular(const std::string& path, uint64_t& size) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return -1;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  size = static_cast<uint64_t>(st.st_size);
  return fd;
}

}  // namespace

std::optional<std::vector<FolderEntry>> folder_entries(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  DIR* d = ::fdopendir(fd);
  if (d == nullptr) {
    ::close(fd);
    return std::nullopt;
  }
  std::vector<FolderEntry> entries;
  while (const dirent* e = ::readdir(d)) {
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    FolderEntry entry{std::move(name), FolderEntry::Kind::other};
    switch (e->d_type) {
      case DT_REG: entry.kind = FolderEntry::Kind::regular_file; break;
      case DT_DIR: entry.kind = FolderEntry::Kind::folder; break;
      case DT_LNK: entry.kind = FolderEntry::Kind::link; break;
      case DT_UNKNOWN: {
        // Only some file systems leave the kind to a stat of the entry itself.
        struct stat st;
        if (::fstatat(::dirfd(d), entry.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
          entry.kind = kind_of_mode(st.st_mode);
        break;
      }
      default: break;
    }
    entries.push_back(std::move(entry));
  }
  ::closedir(d);
  std::sort(entries.begin(), entries.end(),
            [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
  return entries;
}

std::optional<FolderId> folder_id(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
  return FolderId{st.st_dev, st.st_ino};
}

ByteComparison compare_file_bytes(const std::string& old_path, const std::string& new_path) {
  ByteComparison out;
  int a = open_regular(old_path, out.old_size);
  if (a < 0) {
    out.unreadable = old_path;
    return out;
  }
  int b = open_regular(new_path, out.new_size);
  if (b < 0) {
    ::close(a);
    out.unreadable = new_path;
    return out;
  }
  constexpr size_t CHUNK = 64 * 1024;
  std::vector<uint8_t> old_chunk(CHUNK), new_chunk(CHUNK);
  uint8_t* old_buffer = old_chunk.data();
  uint8_t* new_buffer = new_chunk.data();
  uint64_t at = 0;
  out.equal = true;
  for (;;) {
    ssize_t n = read_full(a, old_buffer, CHUNK);
    ssize_t m = read_full(b, new_buffer, CHUNK);
    if (n < 0 || m < 0) {
      out.unreadable = n < 0 ? old_path : new_path;
      break;
    }
    size_t common = static_cast<size_t>(std::min(n, m));
    if (std::memcmp(old_buffer, new_buffer, common) != 0 || n != m) {
      size_t i = 0;
      while (i < common && old_buffer[i] == new_buffer[i]) ++i;
      out.equal = false;
      out.first_difference = at + i;
      break;
    }
    if (n == 0) break;
    at += static_cast<uint64_t>(n);
  }
  ::close(a);
  ::close(b);
  out.readable = out.unreadable.empty();
  // What was read is what counts: a file that grew or shrank meanwhile is judged by its bytes.
  if (out.readable && out.equal) out.old_size = out.new_size = at;
  return out;
}

}  // namespace host
