#pragma once
// The DOS file services the compiler uses, on the host. No other folder touches the
// C library's file functions.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "host/host_path.h"

namespace host {

// Only "no such file" means absent (a path through an ordinary file is absent too); any
// other error of the tests of existence is a FileError.
bool is_directory(const HostPath& path);
// An ordinary file (a directory or anything else does not count).
bool is_regular_file(const HostPath& path);
// False when the path exists already or its parent does not; a FileError for any other fault.
bool make_directory(const HostPath& path);
// Makes an empty marker file; one that is there already is left as it is, never truncated.
// Nothing at its place is followed or opened: a link, FIFO, device or folder there is left
// alone, and `found` names it ("a symbolic link", ...). False when no marker file is there
// afterwards (`found` empty when the host refused for another reason).
bool make_marker_file(const HostPath& path, std::string& found);
// What a status's mode says an entry is, for a message: "an ordinary file", "a symbolic link",
// "a FIFO", "a folder", "a device", "a socket".
std::string_view entry_kind_name(unsigned mode);
// Removes a file. Returns false when it cannot.
bool remove_file(const HostPath& path);
// Renames a file over another, atomically. Returns false when it cannot.
bool rename_file(const HostPath& from, const HostPath& to);
// Removes what a stopped run left beside `target`: temporaries of kelp's own naming
// (".NAME.kelp-XXXXXX") made for that target, and only regular files (a link of that name is
// someone else's). Only a run that holds the board's lock calls it.
void remove_stale_temporaries(const HostPath& target);

// The names of the ordinary files in a directory, sorted; empty when it cannot be read.
std::vector<std::string> regular_files_in(const HostPath& dir);

// The size of an ordinary file, or nothing when there is none at the path.
std::optional<uint64_t> regular_file_size(const HostPath& path);
// The whole content of a file, or nothing when it cannot be read.
std::optional<std::vector<uint8_t>> read_file(const HostPath& path);
// At most `limit` bytes from the start of a file, or nothing when it cannot be read.
std::optional<std::vector<uint8_t>> read_file_prefix(const HostPath& path, size_t limit);

// A control file as DOS text mode reads it: carriage returns dropped, Ctrl-Z ends the file.
std::optional<std::string> read_text_file(const HostPath& path);
struct ControlText {
  std::string text;
  // The line (from 1) of the first carriage return that no line feed follows, which ends no
  // line in text mode (a file with old Mac line ends is one line); 0 when there is none.
  int lone_cr_line = 0;
};
std::optional<ControlText> read_control_text(const HostPath& path);
// Whether two paths reach the same file (the same inode of the same device).
bool same_file(const HostPath& a, const HostPath& b);

// An output file: its bytes are gathered in memory, and commit() writes them to a temporary
// sibling and renames that over the target, so a reader sees the old file or the whole new
// one. Dropped without commit (as a fatal error unwinds the run), it leaves the target
// untouched and nothing beside it. A target whose name differs only in case from an existing
// entry replaces that entry.
class OutputFile {
 public:
  // Nothing when a file cannot be created beside `target`.
  static std::optional<OutputFile> create(const HostPath& target);
  // An output that is shown and never written (a --check run): nothing is made on the disk.
  // Nothing when the target is a directory, or its folder is not writable, or missing (unless
  // it may be: a folder the run would make).
  static std::optional<OutputFile> plan(const HostPath& target, bool folder_may_be_missing);

  OutputFile(OutputFile&& other) noexcept = default;
  OutputFile& operator=(OutputFile&& other) noexcept = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  void write(std::span<const uint8_t> bytes);
  void write(std::string_view text);
  // The `size` bytes at a position, to be written in place; the file grows with zero bytes
  // where needed.
  std::span<uint8_t> region_at(size_t offset, size_t size);
  // Writes at a position, growing the file with zero bytes where needed.
  void write_at(size_t offset, std::span<const uint8_t> bytes);
  size_t size() const { return bytes_.size(); }
  // Room for a file that will grow to about `size` bytes, so that it is not copied as it grows.
  void reserve(size_t size) { bytes_.reserve(size); }
  const std::vector<uint8_t>& bytes() const { return bytes_; }
  const std::string& target() const { return target_; }
  // Whether a symbolic link stands at the target: the output replaces the link with a file of
  // its own, and nothing the link points to is read or written.
  bool replaces_link() const { return replaces_link_; }

  // Writes the content and renames it over the target; false when that failed (the
  // temporary is removed and the target left as it was).
  bool commit();
  // The two halves of commit(), for a run that replaces many files together: the content
  // written to a temporary sibling, then that renamed over the target. A temporary that is
  // not to be renamed after all (or whose rename failed) is removed by discard_temporary().
  bool write_temporary();
  bool rename_temporary();
  void discard_temporary();
  // Lets go of the bytes (once the temporary holds them): the file is empty after.
  void release_bytes() { std::vector<uint8_t>().swap(bytes_); }
  // The host path of the temporary written and not yet renamed; empty when there is none.
  const std::string& temporary() const { return temp_name_; }

 private:
  OutputFile(std::string target, unsigned mode, bool replaces_link);

  std::string target_;
  unsigned mode_ = 0;
  bool replaces_link_ = false;
  std::string shown_;  // the target as the compiler names it, for the reason of a failure
  std::string temp_name_;  // the temporary written and not yet renamed
  std::vector<uint8_t> bytes_;
};

// Whether `temporary` is a name an OutputFile gives the temporary beside `target`.
bool is_temporary_of(const std::string& temporary, const std::string& target);

// Gives `to` the modification time of `from`; false when either cannot be reached.
bool copy_modification_time(const HostPath& from, const HostPath& to);

// Rewrites the first `size` bytes of an existing file in place with what `merge` makes of them,
// and commits the file (fdatasync); bytes that come out the same are not written. False when
// the file cannot be opened, holds fewer bytes, or cannot be written.
bool rewrite_prefix(const HostPath& path, size_t size,
                    const std::function<std::vector<uint8_t>(std::span<const uint8_t>)>& merge);

// A file read and rewritten in place (a message base), with the DOS commit as fdatasync.
class RandomAccessFile {
 public:
  // Opens an existing file for reading and writing.
  static std::optional<RandomAccessFile> open_existing(const HostPath& path);
  // Creates a file (truncating one that exists) for reading and writing.
  static std::optional<RandomAccessFile> create(const HostPath& path);
  // Creates a new file for reading and writing; nothing when the name exists already.
  static std::optional<RandomAccessFile> create_new(const HostPath& path);
  // Creates a temporary beside `target`, of kelp's own naming, to be renamed over it once
  // complete; `temp` receives its path.
  static std::optional<RandomAccessFile> create_temporary(const HostPath& target, HostPath& temp);

  RandomAccessFile(RandomAccessFile&& other) noexcept;
  RandomAccessFile& operator=(RandomAccessFile&& other) noexcept;
  RandomAccessFile(const RandomAccessFile&) = delete;
  RandomAccessFile& operator=(const RandomAccessFile&) = delete;
  ~RandomAccessFile();

  // Reads up to bytes.size() bytes at offset; returns the count read.
  size_t read_at(uint64_t offset, std::span<uint8_t> bytes) const;
  bool write_at(uint64_t offset, std::span<const uint8_t> bytes);
  // Flushes the file's data to the disk.
  bool commit();
  void close();

 private:
  RandomAccessFile(int fd, HostPath path) : fd_(fd), path_(std::move(path)) {}
  int fd_ = -1;
  HostPath path_;  // for the reason of a failed write or commit
};

}  // namespace host
