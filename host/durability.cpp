// Flushes to the disk, so that an output is reported written only once it would outlast a
// power cut (KELP_FLUSH=0 turns them off).
#include "host/durability.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <system_error>
#include <unordered_set>

#include "host/dir_cache.h"
#include "host/files.h"

namespace host {
namespace {

std::string error_text() { return std::strerror(errno); }

// KELP_FLUSH=0: nothing is flushed, for a scratch board (a test, the fuzzer) that no power cut
// can matter to and whose runs a flush would slow many times over.
bool flushing() {
  const char* value = std::getenv("KELP_FLUSH");
  return value == nullptr || std::string_view(value) != "0";
}

// Opens a folder to flush it; -1 with `error` set when it cannot.
int open_folder(const std::string& folder, std::string& error) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) error = folder + ": " + error_text();
  return fd;
}

// The folders once each, in order: a run names the same few folders for thousands of files,
// so the repeats go before the sort.
std::vector<std::string_view> distinct(const std::vector<std::string>& folders) {
  std::unordered_set<std::string_view> seen;
  std::vector<std::string_view> once;
  for (const std::string& f : folders)
    if (seen.insert(f).second) once.push_back(f);
  std::sort(once.begin(), once.end());
  return once;
}

// Flushes a folder's entries (an fsync of the directory).
bool flush_folder(const std::string& folder, std::string& error) {
  int fd = open_folder(folder, error);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0;
  if (!ok) error = folder + ": " + error_text();
  ::close(fd);
  return ok;
}

}  // namespace

std::string folder_of(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool flush_file_systems(const std::vector<std::string>& folders, std::string& error) {
  if (!flushing()) return true;
  std::vector<dev_t> flushed;
  for (std::string_view known_folder : distinct(folders)) {
    // A folder the run has met is known to be on a device flushed already: it is not opened.
    std::optional<dev_t> device = known_device(known_folder);
    if (device && std::find(flushed.begin(), flushed.end(), *device) != flushed.end()) continue;
    const std::string folder(known_folder);
    int fd = open_folder(folder, error);
    if (fd < 0) return false;
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0;
    if (ok && std::find(flushed.begin(), flushed.end(), st.st_dev) == flushed.end()) {
      ok = ::syncfs(fd) == 0;
      flushed.push_back(st.st_dev);
    }
    if (!ok) error = folder + ": " + error_text();
    ::close(fd);
    if (!ok) return false;
  }
  return true;
}

bool write_flushed_file(const HostPath& path, std::span<const uint8_t> bytes, std::string& error) {
  // Made new: whatever else is at the path (a link among them) is not written through.
  std::optional<RandomAccessFile> file = RandomAccessFile::create_new(path);
  if (!file) {
    error = error_text();
    return false;
  }
  if (!file->write_at(0, bytes) || (flushing() && !file->commit())) {
    error = error_text();
    file->close();
    remove_file(path);
    return false;
  }
  file->close();
  return !flushing() || flush_folder(folder_of(path.path), error);
}

EarlyFlush::EarlyFlush(const std::string& folder) {
  if (!flushing()) return;
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  try {
    thread_ = std::thread([fd] {
      ::syncfs(fd);
      ::close(fd);
    });
  } catch (const std::system_error&) {
    ::close(fd);  // no thread to be had: the flush that follows does it all
  }
}

EarlyFlush::~EarlyFlush() {
  if (thread_.joinable()) thread_.join();
}

bool rename_file(const HostPath& from, const HostPath& to, std::string& error) {
  if (rename_file(from, to)) return true;
  error = error_text();  // the rename's errno: nothing runs after a failed rename
  return false;
}

}  // namespace host
