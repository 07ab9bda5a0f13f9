// Whether a file on disk already holds given bytes, so an unchanged output is left alone.
#include "host/unchanged_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "host/dir_cache.h"

namespace host {

bool file_holds(const std::string& path, std::span<const uint8_t> bytes) {
  if (known_absent(path)) return false;
  int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  bool same = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
              static_cast<uint64_t>(st.st_size) == bytes.size();
  uint8_t buffer[16384];
  size_t done = 0;
  while (same && done < bytes.size()) {
    ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, bytes.size() - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      same = false;
      break;
    }
    same = std::memcmp(buffer, bytes.data() + done, static_cast<size_t>(n)) == 0;
    done += static_cast<size_t>(n);
  }
  // A file that grew while it was read is not the same.
  if (same) same = ::read(fd, buffer, 1) == 0;
  ::close(fd);
  return same;
}

}  // namespace host
