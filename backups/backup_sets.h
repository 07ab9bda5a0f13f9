#pragma once
// The backup sets of a board: before a run (or a restore) replaces files, their older versions
// are kept together as one set in a folder beside the control file, so that files that belong
// together (AREA.DAT and its index) go back together.
//
// Layout: <control file>.kelp-backups/<set>/, where <set> is the local time the set was made,
// YYYYMMDD-HHMMSS (with -02, -03, ... when that name is taken). A set holds the kept files as
// NNN-<name> (each with the mode and owner of the file it keeps, never a wider access) and,
// written last, the list CONTENTS (backups/backup_contents.h). A set without CONTENTS is
// incomplete (a run stopped while keeping it): it is not used, and the next rotation removes
// it. One whose CONTENTS fails its checks is damaged: listed as such, never restored, and left
// for the sysop to remove.
//
// Everything in that folder is input: kelp removes only what it made there (a set's folder,
// and in it its kept files and CONTENTS), by a handle of the folder and never through a link,
// and leaves anything else alone with a note. The folder itself being a link is refused.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "backups/backup_contents.h"
#include "host/kept_places.h"

struct LongOptions;

inline constexpr int DEFAULT_BACKUP_SETS = 5;

struct BackupSet {
  std::string name;
  std::string made;
  std::string made_by;
  std::vector<BackupEntry> entries;
  std::string damage;  // why the set is not used; empty for a whole one
};

// A file to keep: its present content, or nothing when it is not there.
struct FileToKeep {
  std::string shown_name;
  std::string host_path;
  std::optional<std::vector<uint8_t>> content;
  bool base_header = false;  // the content is a message base's header, not its whole file
};

// The board's backup folder as it is found.
struct BackupFolder {
  std::string shown;       // `board.kelp-backups', as the control-file argument names it
  std::string path;        // its absolute host path, for the listing
  std::string ctl_folder;  // the control file's folder, the base of "./" places
  std::optional<host::HeldFolder> held;  // nothing when it is not there or is refused
  std::string refused;                   // why it is not used (a link), for a message
  std::vector<BackupSet> sets;           // with a CONTENTS (whole or damaged), oldest first
  std::vector<std::string> incomplete;   // sets without a CONTENTS
  std::vector<std::string> notes;        // what is left alone in it
};

// How many sets are kept: --keep-backups=N, else KELP_KEEP_BACKUPS, else 5. `note` tells of a
// KELP_KEEP_BACKUPS that is not a number of sets.
int backup_sets_to_keep(const LongOptions& options, std::string& note);

// The folder of the board's sets and what it holds.
BackupFolder read_backup_folder(const std::string& ctl_argument);

struct KeptSet {
  std::optional<std::string> name;  // the new set's name
  std::string error;                // why it could not be kept (no set is left then)
};
// Keeps the files as a new set.
KeptSet keep_backup_set(const std::string& ctl_argument, const std::string& made_by,
                        const std::vector<FileToKeep>& files);
// Removes the oldest whole sets beyond `keep`, and every incomplete one, but never `newest`, the
// set just kept, however it reads now; returns the notes on what it left alone (damaged sets,
// what kelp did not make).
std::vector<std::string> rotate_backup_sets(const std::string& ctl_argument, int keep,
                                            const std::string& newest);

// The content of a kept file, checked against its size and CRC; nothing with `damage` set
// when it does not match, or cannot be read.
std::optional<std::vector<uint8_t>> read_kept_file(const BackupFolder& folder, const BackupSet& set,
                                                   const BackupEntry& entry, std::string& damage);
// The note a damaged set carries: what is wrong, and how to be rid of it.
std::string damaged_set_note(const BackupFolder& folder, const BackupSet& set);
