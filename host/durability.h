#pragma once
// Flushes to the disk, for a run that reports its outputs written only once they would outlast
// a power cut: whole file systems (the data of new files, and later the renames), and a file
// written whole and flushed with its entry. With KELP_FLUSH=0 in the environment nothing is
// flushed (a scratch board).
#include <cstdint>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "host/host_path.h"

namespace host {

// The folder of a host path ("." for a bare name).
std::string folder_of(const std::string& path);
// Flushes everything written to each file system that holds one of the folders: one syncfs
// for each file system, however many folders it holds. False, with the host's error text in
// `error`, when a folder cannot be opened or a flush fails.
bool flush_file_systems(const std::vector<std::string>& folders, std::string& error);
// Writes a whole new file (none may be at the path, not even a link) and flushes its data and its entry in its
// folder before it returns; one it could not write whole is removed.
bool write_flushed_file(const HostPath& path, std::span<const uint8_t> bytes, std::string& error);
// A flush of the file system that holds `folder`, begun on a thread of its own so that the
// disk writes what is there while the run goes on; waited for when it goes. It is only a head
// start for a flush_file_systems() that follows, which alone vouches for anything: a failure
// of its own is not reported.
class EarlyFlush {
 public:
  explicit EarlyFlush(const std::string& folder);
  ~EarlyFlush();
  EarlyFlush(const EarlyFlush&) = delete;
  EarlyFlush& operator=(const EarlyFlush&) = delete;

 private:
  std::thread thread_;
};

// Renames a file over another.
bool rename_file(const HostPath& from, const HostPath& to, std::string& error);

}  // namespace host
