#pragma once
// An exclusive lock on a file (flock), held while the object lives and released when it goes,
// also when the process is killed: a lock left by a killed run is never stale.
#include <optional>
#include <string>

#include "host/host_path.h"
#include "host/owned_fd.h"

namespace host {

// A lock file that is no ordinary file: `found` names what is there ("a symbolic link", ...).
struct NotALockFile {
  HostPath path;
  std::string found;
};

class FileLock {
 public:
  // Opens the lock file, creating it empty when it is not there and `create` is set. Nothing
  // when it (without `create`) or the folder it is to be in does not exist. Only an ordinary
  // file is a lock file: a link (also one to a missing folder), a FIFO, a device or a folder
  // in its place is neither followed nor waited on, but thrown as NotALockFile. A FileError
  // for any other fault.
  static std::optional<FileLock> open(const HostPath& path, bool create = true);


  // Takes the lock if no one holds it; false when another holder has it.
  bool try_lock();
  // Takes the lock, waiting for as long as another holder keeps it.
  void lock();
  // Takes the lock, waiting at most `seconds`; false when it is still held then.
  bool lock_within(double seconds);

 private:
  FileLock(int fd, HostPath path) : fd_(fd), path_(std::move(path)) {}
  OwnedFd fd_;
  HostPath path_;
};

}  // namespace host
