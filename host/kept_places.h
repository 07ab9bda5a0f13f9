#pragma once
// The files kelp keeps beside a board (backup sets, the commit record) and the places they
// name. A place is a file below the control file's folder ("./board.Prm") or below a drive's
// root ("C:/Bbs/Menus/MAIN.MNU"), never an absolute host path, so that a board copied
// elsewhere names its own files. Read back, a place is input like any other: it is reached
// from its base one folder at a time without following a link, and refused when it would
// lead out of the board. Removals there go by a handle of the folder and touch no link.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/host_path.h"
#include "host/owned_fd.h"

namespace host {

// What an entry of a folder is, as the entry itself tells (a link is not followed).
enum class EntryType { absent, regular, directory, link, other };

// The mode and owner of a file, for a copy that is to be no wider than its original.
struct FileOwner {
  unsigned mode = 0;
  unsigned uid = 0;
  unsigned gid = 0;
};
// Nothing when there is no file at the path.
std::optional<FileOwner> file_owner(const HostPath& path);

// An open folder, with its host path for messages and for the calls that take a path.
class HeldFolder {
 public:
  // A folder the command line or the environment names (the control file's folder, a drive's
  // root): a link on the way there is the sysop's own. Nothing when it is not a folder.
  static std::optional<HeldFolder> open(const std::string& path);


  // The folder `name` in this one, never through a link: nothing, with `found` telling what
  // is there instead, when it is not a folder.
  std::optional<HeldFolder> child(const std::string& name, EntryType& found) const;
  EntryType type_of(const std::string& name) const;
  // The names in the folder, "." and ".." left out, sorted; nothing when it cannot be read.
  std::optional<std::vector<std::string>> names() const;
  // A regular file's content; nothing when it is no regular file (a link, a FIFO) or cannot
  // be read.
  std::optional<std::vector<uint8_t>> read_regular(const std::string& name) const;
  // Removes `name` only when it is a regular file (a link is left alone).
  bool remove_regular(const std::string& name) const;
  // Removes `name` only when it is an empty folder.
  bool remove_empty_folder(const std::string& name) const;
  bool make_folder(const std::string& name) const;
  bool rename(const std::string& from, const std::string& to, std::string& error) const;
  // Writes a file that is not there yet, with the mode and owner of `like` where this process
  // may give them, and never a wider access: a group it cannot give loses the group's bits.
  bool write_new_file(const std::string& name, std::span<const uint8_t> bytes,
                      const std::optional<FileOwner>& like) const;

  uint64_t device() const { return device_; }
  const std::string& path() const { return path_; }
  std::string path_of(const std::string& name) const;

 private:
  HeldFolder(int fd, std::string path, uint64_t device)
      : fd_(fd), path_(std::move(path)), device_(device) {}
  OwnedFd fd_;
  std::string path_;
  uint64_t device_ = 0;
};

// The device of the folder that holds `path`; nothing when that folder is not there.
std::optional<uint64_t> folder_device(const std::string& path);

// The folders a board's places are named from: the control file's folder and the drives'
// roots (C: first), worked out once for all the files of a record or a set.
class BoardPlaces {
 public:
  explicit BoardPlaces(const std::string& ctl_folder);
  // The place of a host path: below the control file's folder when it lies there, else below
  // a drive's root; nothing when it lies below none of them.
  std::optional<std::string> place_of(const std::string& host_path) const;

 private:
  std::string ctl_folder_;  // whole: absolute, without "." or ".." parts
  std::vector<std::pair<char, std::string>> drive_roots_;
};

struct ReachedPlace {
  std::optional<HeldFolder> folder;  // the folder that holds the file, when it may be used
  std::string name;                  // the file's name in it
  std::string problem;               // why the place is refused; empty when it is not
  bool folder_missing = false;       // a folder on the way is not there (nothing refused)
};
// Reaches the folder of a place read back. `device`: the one recorded for that folder.
ReachedPlace reach_place(const std::string& ctl_folder, std::string_view place,
                         std::optional<uint64_t> device);

}  // namespace host
