#pragma once
// The states a power cut may leave on the disk, built from the log of a run's file-system calls
// (tests/fault_inject.c, KELP_FAULT_LOG): at each point of the run, every change that the last
// flush covering it made durable is kept; each later change is kept or lost on its own, except
// that the changes to the names of one folder (files made, renamed, removed; folders made and
// removed) are kept only in their order, as a journal keeps them.
#include <cstdint>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "e2e/board_runs.h"

namespace kelp_test {

struct FsChange {
  enum Kind { create, truncate, write, rename, unlink, mkdir, rmdir, flush_all, flush_file, flush_folder };
  Kind kind;
  std::string path, to;  // below the board, relative to it
  uint64_t inode = 0;    // the file written, truncated, made or flushed
  uint64_t offset = 0;
  std::string bytes;
};

class RunLog {
 public:
  // Reads a run's log. `board` is the folder the run worked in (its current directory) and
  // `inodes` the inode of each of its files when the run began.
  RunLog(const std::filesystem::path& log, const std::filesystem::path& board,
         std::map<std::string, uint64_t> inodes, FileTree before);

  // The changes, in their order; a power cut may come before any of them or after the last.
  const std::vector<FsChange>& changes() const { return changes_; }
  // The board as a power cut leaves it before change `point`: `keep_all` keeps every change
  // (a kill there), `keep_none` only the durable ones, `names_only` every change of names and
  // only the durable changes of bytes (renames that overtook the data they name), otherwise
  // each as `random` chooses.
  enum class Choice { keep_all, keep_none, names_only, random };
  FileTree state_at(size_t point, Choice choice, std::mt19937& random) const;

 private:
  std::vector<bool> durable_before(size_t point) const;

  std::vector<FsChange> changes_;
  std::map<std::string, uint64_t> inodes_;
  FileTree before_;
};

}  // namespace kelp_test
