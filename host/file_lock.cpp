// An exclusive lock on a file, held while the object lives.
#include "host/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "host/files.h"

namespace host {

std::optional<FileLock> FileLock::open(const HostPath& path, bool create) {
  // What is there is looked at before it is opened: a device is not opened at all.
  struct stat st;
  if (::lstat(path.path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
    throw NotALockFile{path, std::string(entry_kind_name(st.st_mode))};
  // Read-only is enough for flock, and creating the file once is all the writing it needs. No
  // link is followed and no FIFO waited on, should one take the file's place meanwhile.
  int fd = ::open(path.path.c_str(),
                  O_RDONLY | (create ? O_CREAT : 0) | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                  0666);
  if (fd < 0) {
    if (errno == ELOOP) throw NotALockFile{path, "a symbolic link"};
    if (is_absent_error(errno)) return std::nullopt;
    throw FileError{path, errno};
  }
  if (::fstat(fd, &st) != 0) {
    int error = errno;
    ::close(fd);
    throw FileError{path, error};
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    throw NotALockFile{path, std::string(entry_kind_name(st.st_mode))};
  }
  return FileLock(fd, path);
}

bool FileLock::try_lock() {
  for (;;) {
    if (::flock(fd_.get(), LOCK_EX | LOCK_NB) == 0) return true;
    if (errno == EWOULDBLOCK) return false;
    if (errno != EINTR) throw FileError{path_, errno};
  }
}

void FileLock::lock() {
  while (::flock(fd_.get(), LOCK_EX) != 0)
    if (errno != EINTR) throw FileError{path_, errno};
}

bool FileLock::lock_within(double seconds) {
  // Polled, so that no signal or timer of the process is needed for the time limit.
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline =
      Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  for (;;) {
    if (try_lock()) return true;
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

}  // namespace host
