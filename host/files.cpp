// The DOS file services the compiler uses, on the host: the only code that opens, writes,
// renames and removes the board's files.
#include "host/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "host/descriptor_io.h"
#include "host/dir_cache.h"
#include "host/editor_texts.h"
#include "host/failures.h"
#include "host/unchanged_file.h"

namespace host {
namespace {

// 0 when the path is there (its status in `st`), else the host's error. A name the run's
// listings show missing is not asked about again.
int stat_error(const HostPath& path, struct stat& st) {
  if (known_absent(path.path)) return ENOENT;
  return ::stat(path.path.c_str(), &st) == 0 ? 0 : errno;
}

// True when the path is there, false when it is absent; a FileError for any other fault.
bool stat_path(const HostPath& path, struct stat& st) {
  int error = stat_error(path, st);
  if (error != 0 && !is_absent_error(error)) throw FileError{path, error};
  return error == 0;
}

// The folder part of a host path (with its slash, empty for none) and its last name.
std::pair<std::string, std::string> split_dir(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return {std::string(), path};
  return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

// The start of the name of every temporary made for a target name; mkstemp adds six
// characters. A long target name is shortened in it so that the temporary stays within the
// host's name limit.
std::string temp_prefix(const std::string& name) {
  constexpr size_t TEMP_NAME_KEEP = 200;
  return "." + name.substr(0, TEMP_NAME_KEEP) + ".kelp-";
}
constexpr std::string_view TEMP_UNIQUE = "XXXXXX";

// The mask is the process's, set before the run: read once.
mode_t new_file_mode() {
  static const mode_t mode = [] {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
  }();
  return mode;
}

// Whether the run's listings show `path` to be of kind `wanted`; nothing when a stat must tell.
std::optional<bool> known_to_be(const HostPath& path, EntryKind wanted) {
  EntryKind kind = known_kind(path.path);
  if (kind == EntryKind::unknown) return std::nullopt;
  return kind == wanted;
}

}  // namespace

bool is_directory(const HostPath& path) {
  if (std::optional<bool> known = known_to_be(path, EntryKind::directory)) return *known;
  struct stat st;
  if (!stat_path(path, st) || !S_ISDIR(st.st_mode)) return false;
  note_directory_seen(path.path, st);
  return true;
}

bool is_regular_file(const HostPath& path) {
  if (std::optional<bool> known = known_to_be(path, EntryKind::regular_file)) return *known;
  struct stat st;
  return stat_path(path, st) && S_ISREG(st.st_mode);
}

std::vector<std::string> regular_files_in(const HostPath& dir) {
  std::vector<std::string> names;
  DIR* d = ::opendir(dir.path.empty() ? "." : dir.path.c_str());
  if (d == nullptr) return names;
  while (const dirent* e = ::readdir(d)) {
    std::string name = e->d_name;
    if (is_regular_file(HostPath{(dir.path.empty() ? "" : dir.path + "/") + name}))
      names.push_back(name);
  }
  ::closedir(d);
  std::sort(names.begin(), names.end());
  return names;
}

std::optional<uint64_t> regular_file_size(const HostPath& path) {
  struct stat st;
  if (stat_error(path, st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return static_cast<uint64_t>(st.st_size);
}

bool make_directory(const HostPath& path) {
  if (::mkdir(path.path.c_str(), 0777) == 0) {
    note_directory_made(path.path);
    return true;
  }
  if (errno != EEXIST && !is_absent_error(errno)) throw FileError{path, errno};
  note_failure(path, errno);
  return false;
}

std::string_view entry_kind_name(unsigned mode) {
  if (S_ISREG(mode)) return "an ordinary file";
  if (S_ISLNK(mode)) return "a symbolic link";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "no ordinary file";
}

bool make_marker_file(const HostPath& path, std::string& found) {
  found.clear();
  // O_EXCL makes only a new name: nothing that is there, a link (even one to nowhere) among
  // them, is opened, so a FIFO cannot stop the run and no file elsewhere is truncated.
  int fd = ::open(path.path.c_str(),
                  O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                  0666);
  if (fd >= 0) {
    ::close(fd);
    note_file_made(path.path);
    return true;
  }
  if (errno != EEXIST) {
    note_failure(path, errno);
    return false;
  }
  struct stat st;
  if (::lstat(path.path.c_str(), &st) != 0) return false;
  if (S_ISREG(st.st_mode)) return true;
  found = entry_kind_name(st.st_mode);
  return false;
}

bool remove_file(const HostPath& path) {
  if (::unlink(path.path.c_str()) != 0) return false;
  note_entry_removed(path.path);
  return true;
}

bool rename_file(const HostPath& from, const HostPath& to) {
  if (::rename(from.path.c_str(), to.path.c_str()) != 0) {
    note_failure(to, errno);
    return false;
  }
  note_entry_removed(from.path);
  note_entry_added(to.path);
  return true;
}

void remove_stale_temporaries(const HostPath& target) {
  auto [dir, name] = split_dir(target.path);
  if (name.empty()) return;
  const std::string prefix = temp_prefix(name);
  for (const std::string& entry : temporaries_in(dir.empty() ? "." : dir, prefix)) {
    if (entry.size() != prefix.size() + TEMP_UNIQUE.size()) continue;
    std::string path = dir + entry;
    // Only a file kelp could have made: a link or a folder of that name is someone else's.
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (::unlink(path.c_str()) == 0) note_entry_removed(path);
  }
}

namespace {

// Opens a regular file to be read, its status in `st`; -1 when it is missing, is no regular
// file or cannot be opened. The status comes from the open file, so that what is read is what
// was looked at; O_NONBLOCK, so that a FIFO in its place is refused rather than waited on, and
// O_NOCTTY, so that a terminal never becomes the run's.
int open_regular_file(const HostPath& path, struct stat& st) {
  if (known_absent(path.path)) return -1;
  int fd = ::open(path.path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return -1;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

std::optional<std::vector<uint8_t>> read_file_prefix(const HostPath& path, size_t limit) {
  struct stat st;
  int fd = open_regular_file(path, st);
  if (fd < 0) return std::nullopt;
  std::optional<std::vector<uint8_t>> bytes = read_all(fd, limit);
  ::close(fd);
  return bytes;
}

std::optional<std::vector<uint8_t>> read_file(const HostPath& path) {
  return read_file_prefix(path, SIZE_MAX);
}

std::optional<std::string> read_text_file(const HostPath& path) {
  std::optional<ControlText> read = read_control_text(path);
  if (!read) return std::nullopt;
  return std::move(read->text);
}

bool same_file(const HostPath& a, const HostPath& b) {
  struct stat sa, sb;
  return ::stat(a.path.c_str(), &sa) == 0 && ::stat(b.path.c_str(), &sb) == 0 &&
         sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

namespace {

ControlText as_control_text(std::string text);

std::optional<ControlText> control_text_from_disk(const HostPath& path) {
  struct stat st;
  int fd = open_regular_file(path, st);
  if (fd < 0) return std::nullopt;
  // Read straight into the text, which is then cut down in place: the file's size is held
  // once, however large it is. Once the size the file had when opened is read, a read that
  // comes back short is at its end, so a small file takes one read; before that, only an empty
  // read is (a short one may be any file system's way).
  constexpr size_t MOST_PER_READ = size_t{1} << 30;  // below what one read will return
  const size_t size_when_opened = st.st_size > 0 ? static_cast<size_t>(st.st_size) : 0;
  std::string text;
  size_t want = std::min(size_when_opened + 1, MOST_PER_READ);
  for (;;) {
    size_t had = text.size();
    text.resize(had + want);
    ssize_t n = ::read(fd, text.data() + had, want);
    if (n < 0 && errno == EINTR) {
      text.resize(had);
      continue;
    }
    if (n < 0) {
      ::close(fd);
      return std::nullopt;
    }
    text.resize(had + static_cast<size_t>(n));
    if (n == 0 || (static_cast<size_t>(n) < want && text.size() >= size_when_opened)) break;
    want = std::clamp(size_when_opened + 1 - std::min(size_when_opened, text.size()),
                      size_t{65536}, MOST_PER_READ);
  }
  ::close(fd);
  return as_control_text(std::move(text));
}

// DOS text mode: Ctrl-Z ends the file, carriage returns are dropped.
ControlText as_control_text(std::string text) {
  size_t end = text.find('\x1A');
  if (end != std::string::npos) text.resize(end);
  ControlText read;
  size_t cr = text.find('\r');
  if (cr != std::string::npos) {
    // Dropped in place; the first that ends no line is told by its line.
    size_t kept = cr;
    int line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + cr, '\n'));
    for (size_t i = cr; i < text.size(); ++i) {
      char c = text[i];
      if (c == '\r') {
        if (read.lone_cr_line == 0) {
          size_t next = text.find_first_not_of('\r', i);
          if (next == std::string::npos || text[next] != '\n') read.lone_cr_line = line;
        }
        continue;
      }
      if (c == '\n') ++line;
      text[kept++] = c;
    }
    text.resize(kept);
  }
  read.text = std::move(text);
  return read;
}

}  // namespace

std::optional<ControlText> read_control_text(const HostPath& path) {
  EditorTextsScope* editor = active_editor_texts();
  if (editor == nullptr) return control_text_from_disk(path);
  std::optional<ControlText> read;
  if (std::optional<std::string_view> unsaved = editor->editor_text(path.path)) {
    read = as_control_text(std::string(*unsaved));
  } else {
    read = control_text_from_disk(path);
  }
  if (read) editor->note_read(path.path, read->text);
  return read;
}

// ---- OutputFile ----

OutputFile::OutputFile(std::string target, unsigned mode, bool replaces_link)
    : target_(std::move(target)), mode_(mode), replaces_link_(replaces_link) {}

namespace {

// Six characters for a temporary's name, each call new: drawn from a generator seeded once a
// process from the kernel's random source. O_EXCL, not the name, keeps the file kelp's own.
std::string unique_part() {
  static uint64_t state = [] {
    uint64_t seed = 0;
    if (::getentropy(&seed, sizeof seed) != 0) seed = static_cast<uint64_t>(::getpid());
    return seed | 1;
  }();
  static constexpr char LETTERS[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::string part(TEMP_UNIQUE.size(), 'X');
  for (char& c : part) {
    state ^= state << 13;  // xorshift64
    state ^= state >> 7;
    state ^= state << 17;
    c = LETTERS[state % (sizeof LETTERS - 1)];
  }
  return part;
}

// Creates a temporary beside `target`, with the file's mode from the start: the mode is set
// apart only where the process's mask would take bits from it. -1 when it cannot be made;
// `name` receives its name.
int make_temporary(const std::string& target, mode_t mode, std::string& name) {
  auto [dir, target_name] = split_dir(target);
  const std::string stem = dir + temp_prefix(target_name);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string candidate = stem + unique_part();
    int fd = ::open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return -1;
    if ((mode & ~new_file_mode() & 0777) != 0 || (mode & ~0777) != 0) {
      if (::fchmod(fd, mode) != 0) {
        ::close(fd);
        ::unlink(candidate.c_str());
        return -1;
      }
    }
    name = std::move(candidate);
    return fd;
  }
  errno = EEXIST;
  return -1;
}

// Whether this process may add names to a folder (a missing one, a file, a read-only one or
// one on a read-only file system it may not), as the effective user that open() checks.
bool may_add_names(const std::string& dir) {
  if (std::optional<bool> known = known_may_add_names(dir)) return *known;
  bool may = ::faccessat(AT_FDCWD, dir.empty() ? "." : dir.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
  note_may_add_names(dir, may);
  return may;
}

// Whether a file may be made at `target`, in a folder that is there: when not, the host's
// reason is recorded (asked again, as the answer may come from the run's listings).
bool may_make_in(const std::string& dir, const HostPath& target) {
  if (may_add_names(dir)) return true;
  bool asked = ::faccessat(AT_FDCWD, dir.empty() ? "." : dir.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
  note_failure(target, asked ? EACCES : errno);
  return false;
}

// The reason an output cannot be put where a folder has its name.
std::nullopt_t folder_in_the_way(const HostPath& target) {
  note_failure(target, EISDIR);
  return std::nullopt;
}

// What an output at `target` replaces, and the mode it gets: the file's own when one is there,
// the mode of a new file when nothing is, or a symbolic link (to anything, or to nothing),
// which is replaced and not followed; nothing when a folder has the name. One lstat tells all.
struct OutputPlace {
  mode_t mode;
  bool link;
};
std::optional<OutputPlace> output_place(const HostPath& target) {
  struct stat st;
  int error = known_absent(target.path) ? ENOENT
              : ::lstat(target.path.c_str(), &st) == 0 ? 0
                                                        : errno;
  if (error != 0 && !is_absent_error(error)) throw FileError{target, error};
  if (error != 0) return OutputPlace{new_file_mode(), false};
  if (S_ISLNK(st.st_mode)) return OutputPlace{new_file_mode(), true};
  if (S_ISDIR(st.st_mode)) return std::nullopt;
  return OutputPlace{st.st_mode & 07777, false};
}

}  // namespace

std::optional<OutputFile> OutputFile::plan(const HostPath& target, bool folder_may_be_missing) {
  auto [dir, name] = split_dir(target.path);
  if (name.empty()) return std::nullopt;
  std::optional<OutputPlace> place = output_place(target);
  if (!place) return folder_in_the_way(target);
  bool folder_there = is_directory({dir.empty() ? "." : dir});
  if (folder_there ? !may_make_in(dir, target) : !folder_may_be_missing) {
    if (!folder_there) note_failure(target, ENOENT);
    return std::nullopt;
  }
  OutputFile file(target.path, place->mode, place->link);
  file.shown_ = target.shown;
  return file;
}

std::optional<OutputFile> OutputFile::create(const HostPath& target) {
  std::optional<OutputPlace> place = output_place(target);
  if (!place) return folder_in_the_way(target);
  auto [dir, name] = split_dir(target.path);
  if (name.empty()) return std::nullopt;
  // The temporary is only made when the file is committed, so that a run that is stopped
  // leaves none behind; whether it can be made at all is told now, without making a file.
  if (!may_make_in(dir, target)) return std::nullopt;
  remove_stale_temporaries(target);
  OutputFile file(target.path, place->mode, place->link);
  file.shown_ = target.shown;
  return file;
}

void OutputFile::write(std::span<const uint8_t> bytes) {
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
}

void OutputFile::write(std::string_view text) {
  bytes_.insert(bytes_.end(), text.begin(), text.end());
}

std::span<uint8_t> OutputFile::region_at(size_t offset, size_t size) {
  if (bytes_.size() < offset + size) bytes_.resize(offset + size, 0);
  return std::span<uint8_t>(bytes_).subspan(offset, size);
}

void OutputFile::write_at(size_t offset, std::span<const uint8_t> bytes) {
  if (bytes_.size() < offset + bytes.size()) bytes_.resize(offset + bytes.size(), 0);
  std::copy(bytes.begin(), bytes.end(), bytes_.begin() + static_cast<ptrdiff_t>(offset));
}

bool OutputFile::commit() {
  // Bytes the target holds already are not written again: the file keeps its time.
  if (!replaces_link_ && file_holds(target_, bytes_)) return true;
  if (!write_temporary()) return false;
  if (rename_temporary()) return true;
  discard_temporary();
  return false;
}

bool OutputFile::write_temporary() {
  if (!temp_name_.empty()) return false;
  int fd = make_temporary(target_, static_cast<mode_t>(mode_), temp_name_);
  if (fd < 0) {
    note_failure({target_, shown_}, errno);
    return false;
  }
  note_file_made(temp_name_);
  bool ok = write_all(fd, bytes_.data(), bytes_.size());
  ok = (::close(fd) == 0) && ok;
  if (!ok) {
    note_failure({target_, shown_}, errno);
    discard_temporary();
  }
  return ok;
}

bool OutputFile::rename_temporary() {
  if (temp_name_.empty()) return false;
  if (::rename(temp_name_.c_str(), target_.c_str()) != 0) {
    note_failure({target_, shown_}, errno);
    return false;
  }
  note_entry_removed(temp_name_);
  note_file_made(target_);
  temp_name_.clear();
  return true;
}

void OutputFile::discard_temporary() {
  if (!temp_name_.empty() && ::unlink(temp_name_.c_str()) == 0) note_entry_removed(temp_name_);
  temp_name_.clear();
}

bool is_temporary_of(const std::string& temporary, const std::string& target) {
  auto [dir, name] = split_dir(target);
  if (name.empty()) return false;
  const std::string stem = dir + temp_prefix(name);
  return temporary.size() == stem.size() + TEMP_UNIQUE.size() && temporary.starts_with(stem) &&
         temporary.find('/', stem.size()) == std::string::npos;
}

bool copy_modification_time(const HostPath& from, const HostPath& to) {
  struct stat st;
  if (!stat_path(from, st)) return false;
  struct timespec times[2];
  times[0].tv_sec = 0;
  times[0].tv_nsec = UTIME_OMIT;
  times[1] = st.st_mtim;
  return ::utimensat(AT_FDCWD, to.path.c_str(), times, 0) == 0;
}

// ---- RandomAccessFile ----

RandomAccessFile::RandomAccessFile(RandomAccessFile&& other) noexcept
    : fd_(other.fd_), path_(std::move(other.path_)) {
  other.fd_ = -1;
}

RandomAccessFile& RandomAccessFile::operator=(RandomAccessFile&& other) noexcept {
  if (this != &other) {
    close();
    fd_ = other.fd_;
    path_ = std::move(other.path_);
    other.fd_ = -1;
  }
  return *this;
}

RandomAccessFile::~RandomAccessFile() { close(); }

namespace {

// Nothing, with the host's reason for it recorded.
std::nullopt_t failed(const HostPath& path) {
  note_failure(path, errno);
  return std::nullopt;
}

}  // namespace

std::optional<RandomAccessFile> RandomAccessFile::open_existing(const HostPath& path) {
  if (!is_regular_file(path)) return std::nullopt;
  int fd = ::open(path.path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return failed(path);
  return RandomAccessFile(fd, path);
}

std::optional<RandomAccessFile> RandomAccessFile::create(const HostPath& path) {
  int fd = ::open(path.path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return failed(path);
  note_file_made(path.path);
  return RandomAccessFile(fd, path);
}

std::optional<RandomAccessFile> RandomAccessFile::create_new(const HostPath& path) {
  int fd = ::open(path.path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return failed(path);
  note_file_made(path.path);
  return RandomAccessFile(fd, path);
}

std::optional<RandomAccessFile> RandomAccessFile::create_temporary(const HostPath& target,
                                                                  HostPath& temp) {
  if (split_dir(target.path).second.empty()) return std::nullopt;
  std::string temp_name;
  int fd = make_temporary(target.path, new_file_mode(), temp_name);
  if (fd < 0) return failed(target);
  temp = HostPath{temp_name, target.shown};
  return RandomAccessFile(fd, target);
}

size_t RandomAccessFile::read_at(uint64_t offset, std::span<uint8_t> bytes) const {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::pread(fd_, bytes.data() + done, bytes.size() - done,
                        static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  return done;
}

bool RandomAccessFile::write_at(uint64_t offset, std::span<const uint8_t> bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::pwrite(fd_, bytes.data() + done, bytes.size() - done,
                         static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      note_failure(path_, n == 0 ? ENOSPC : errno);
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

bool RandomAccessFile::commit() {
  if (::fdatasync(fd_) == 0) return true;
  note_failure(path_, errno);
  return false;
}

bool rewrite_prefix(const HostPath& path, size_t size,
                    const std::function<std::vector<uint8_t>(std::span<const uint8_t>)>& merge) {
  std::optional<RandomAccessFile> file = RandomAccessFile::open_existing(path);
  if (!file) return false;
  std::vector<uint8_t> bytes(size);
  if (file->read_at(0, bytes) < size) return false;
  std::vector<uint8_t> merged = merge(bytes);
  if (merged == bytes) return true;
  return file->write_at(0, merged) && file->commit();
}

void RandomAccessFile::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

}  // namespace host
