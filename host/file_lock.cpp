#include "host/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "host/files.h"

namespace host {

std::optional<FileLock> FileLock::open(const HostPath& path, bool create) {
  // Read-only is enough for flock, and creating the file once is all the writing it needs.
  int fd = ::open(path.path.c_str(), O_RDONLY | (create ? O_CREAT : 0) | O_CLOEXEC, 0666);
  if (fd >= 0) return FileLock(fd, path);
  if (is_absent_error(errno)) return std::nullopt;
  throw FileError{path, errno};
}

FileLock::FileLock(FileLock&& other) noexcept : fd_(other.fd_), path_(std::move(other.path_)) {
  other.fd_ = -1;
}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    path_ = std::move(other.path_);
    other.fd_ = -1;
  }
  return *this;
}

FileLock::~FileLock() {
  if (fd_ >= 0) ::close(fd_);
}

bool FileLock::try_lock() {
  for (;;) {
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno == EWOULDBLOCK) return false;
    if (errno != EINTR) throw FileError{path_, errno};
  }
}

void FileLock::lock() {
  while (::flock(fd_, LOCK_EX) != 0)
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
