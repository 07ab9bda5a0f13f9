#pragma once
// The list a backup set carries of its files, CONTENTS, and its names: written and read here
// alone, in the escaped fields of core/text_fields.h, never by the control-file reader.
//
//   kelp backup set
//   made <TAB> YYYY-MM-DD HH:MM:SS
//   by <TAB> compile | restore of <set>
//   file <TAB> NNN-<name> <TAB> <name shown> <TAB> <place> <TAB> <device> <TAB> <size> <TAB> <crc>
//   absent <TAB> <TAB> <name shown> <TAB> <place> <TAB> <device> <TAB> <TAB>
//   header <TAB> NNN-<name>.header <TAB> <base shown> <TAB> <place> <TAB> <device> <TAB> <size>
//          <TAB> <crc>
//   sum <TAB> <crc of every byte before this line>
//
// One `file` line for each file kept (NNN-<name> in the set's folder, its size and CRC-32), one
// `absent` line for each file that was not there (the run made it new), one `header` line for
// each message base whose limits the run set: the kept file is its header as it was, and the
// place is its data file's. A place names the
// file below the control file's folder or a drive's root (host/kept_places.h); the device is
// the one of the folder that held it (empty for an absent file whose folder was not there
// yet). The last line's checksum tells a CONTENTS cut short or changed since it was written.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct BackupEntry {
  std::string stored;  // the kept file's name in the set; empty when the file was absent
  std::string shown_name;
  std::string place;
  std::optional<uint64_t> device;
  uint64_t size = 0;
  std::string crc;  // of the kept file, as crc32_hex gives it
  // The kept file is the header of a message base: a restore puts back the limits kelp sets
  // in it, merged into the header on disk, and nothing else.
  bool base_header = false;
};

struct BackupContents {
  std::string made;     // "YYYY-MM-DD HH:MM:SS"
  std::string made_by;  // "compile", "restore of <set>"
  std::vector<BackupEntry> entries;
};

std::string format_backup_contents(const BackupContents& contents);
// Nothing, with `damage` saying what is wrong, when the text is not a whole, unchanged CONTENTS.
std::optional<BackupContents> parse_backup_contents(std::string_view text, std::string& damage);

// A set's folder name: YYYYMMDD-HHMMSS, with -02, -03, ... for more in one second.
bool is_set_name(std::string_view name);
// A name kelp gives a file in a set's folder: a kept file (NNN-<name>), CONTENTS, or the
// CONTENTS being written.
bool is_kept_file_name(std::string_view name);
inline constexpr const char* CONTENTS_NAME = "CONTENTS";
inline constexpr const char* CONTENTS_BEING_WRITTEN = "CONTENTS.part";
