#pragma once
// Two trees of files side by side, for a comparison of the board's outputs: a folder listed
// once with the kind of each entry, no symbolic link followed, and two files compared byte
// for byte however large they are, without holding either in memory.
#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace host {

struct FolderEntry {
  enum class Kind { regular_file, folder, link, other };
  std::string name;
  Kind kind = Kind::other;
};

// The entries of a folder (a host path), "." and ".." left out, sorted by name; nothing when
// it cannot be read. A symbolic link is told as one, whatever it points to.
std::optional<std::vector<FolderEntry>> folder_entries(const std::string& folder);

// Where a folder is on the host (device and inode), following links; nothing when there is no
// folder at the path.
struct FolderId {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const FolderId&) const = default;
};
std::optional<FolderId> folder_id(const std::string& path);

// The outcome of comparing two files byte for byte.
struct ByteComparison {
  bool readable = false;        // both were opened as regular files and read to the end
  std::string unreadable;       // the path that could not be read, when one could not
  bool equal = false;
  uint64_t first_difference = 0;  // the offset of the first byte that differs, when not equal
  uint64_t old_size = 0;
  uint64_t new_size = 0;
};
ByteComparison compare_file_bytes(const std::string& old_path, const std::string& new_path);

}  // namespace host
