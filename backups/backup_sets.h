#pragma once
// The backup sets of a board: before a run (or a restore) replaces files, their older versions
// are kept together as one set in a folder beside the control file, so that files that belong
// together (AREA.DAT and its index) go back together.
//
// Layout: <control file>.kelp-backups/<set>/, where <set> is the local time the set was made,
// YYYYMMDD-HHMMSS (with -02, -03, ... when that name is taken). A set holds the kept files as
// NNN-<name> and, written last, the file CONTENTS:
//   kelp backup set
//   made YYYY-MM-DD HH:MM:SS
//   by compile | restore of <set>
//   file <TAB> NNN-<name> <TAB> <name as the compiler shows it> <TAB> <host path>
//   absent <TAB> <TAB> <name> <TAB> <host path>     (a file that was not there: made new)
// Fields escape %, tab and newline as %25, %09 and %0A. A set without CONTENTS is incomplete
// (a run stopped while keeping it) and is not used.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct LongOptions;

inline constexpr int DEFAULT_BACKUP_SETS = 5;

struct BackupEntry {
  std::string stored;  // the kept file's name in the set; empty when the file was absent
  std::string shown_name;
  std::string host_path;
};

struct BackupSet {
  std::string name;
  std::string made;     // "YYYY-MM-DD HH:MM:SS"
  std::string made_by;  // "compile", "restore of <set>"
  std::vector<BackupEntry> entries;
};

// A file to keep: its present content, or nothing when it is not there.
struct FileToKeep {
  std::string shown_name;
  std::string host_path;
  std::optional<std::vector<uint8_t>> content;
};

// The host folder of a board's sets: the control-file argument with ".kelp-backups".
std::string backup_folder(const std::string& ctl_argument);
// How many sets are kept: --keep-backups=N, else KELP_KEEP_BACKUPS, else 5. `note` tells of a
// KELP_KEEP_BACKUPS that is not a number of sets.
int backup_sets_to_keep(const LongOptions& options, std::string& note);

// The complete sets of a folder, oldest first.
std::vector<BackupSet> read_backup_sets(const std::string& folder);
// Keeps the files as a new set; its name, or nothing with `error` saying why (no set is left
// then).
std::optional<std::string> keep_backup_set(const std::string& folder, const std::string& made_by,
                                           const std::vector<FileToKeep>& files,
                                           std::string& error);
// Removes the oldest complete sets beyond `keep`, and every incomplete one.
void rotate_backup_sets(const std::string& folder, int keep);
// The content of a kept file.
std::optional<std::vector<uint8_t>> read_kept_file(const std::string& folder, const BackupSet& set,
                                                   const BackupEntry& entry);
