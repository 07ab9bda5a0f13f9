/*
 * Keeps, reads and drops backup sets, each a folder of file copies described by a CONTENTS file.
 * keep_backup_set picks a time-stamped name, writes the copies and then CONTENTS, which thereby
 * marks the set as finished. read_set parses that file back and yields nothing when it is missing
 * or malformed; read_backup_sets skips such folders and rotate_backup_sets deletes them. The disk
 * holds all state between calls, so rotation must not run while a set is still being written.
 */
#include "backups/backup_sets.h"

#include <cstdlib>
#include <ctime>

#include "core/console.h"
#include "core/long_options.h"
#include "core/text_fields.h"
#include "host/files.h"
#include "host/folders.h"

namespace {

constexpr const char* CONTENTS = "CONTENTS";
constexpr const char* HEADER = "kelp backup set";

std::string in(const std::string& folder, const std::string& name) {
  return folder + "/" + name;
}

std::optional<BackupSet> read_set(const std::string& folder, const std::string& name) {
  std::optional<std::string> text = host::read_text_file({in(in(folder, name), CONTENTS)});
  if (!text) return std::nullopt;
  std::vector<std::string> lines = split_fields(*text, '\n');
  // The size test stands first so that the three header lines exist before they are indexed.
  if (lines.size() < 3 || lines[0] != HEADER || !lines[1].starts_with("made ") ||
      !lines[2].starts_with("by "))
    return std::nullopt;
  BackupSet set{name, lines[1].substr(5), lines[2].substr(3), {}};
  for (size_t i = 3; i < lines.size(); ++i) {
    if (lines[i].empty()) continue;
    std::vector<std::string> f = split_fields(lines[i], '\t');
    // One malformed entry line rejects the whole set, so no caller gets a shortened list of files.
    // An absent entry has four fields too, its stored name being empty, so split_fields must keep
    // empty fields.
    if (f.size() != 4 || (f[0] != "file" && f[0] != "absent")) return std::nullopt;
    set.entries.push_back(
        {f[0] == "file" ? unescaped_field(f[1]) : "", unescaped_field(f[2]), unescaped_field(f[3])});
  }
  return set;
}

bool write_whole(const std::string& path, std::span<const uint8_t> bytes) {
  std::optional<host::OutputFile> file = host::OutputFile::create({path});
  if (!file) return false;
  file->write(bytes);
  return file->commit();
}

void remove_set(const std::string& folder, const std::string& name) {
  std::string set = in(folder, name);
  if (std::optional<std::vector<std::string>> files = host::list_folder({set}))
    for (const std::string& f : *files) host::remove_file({in(set, f)});
  host::remove_folder({set});
}

// The name of the kept file: its number, then its own name, so a look into the folder tells
// what it is.
std::string stored_name(size_t number, const std::string& host_path) {
  // Without a slash, npos + 1 wraps to 0 and the whole path is taken. Number 1 with /bbs/AREA.DAT
  // gives 001-AREA.DAT; the number keeps apart files of the same name from different folders.
  std::string last = host_path.substr(host_path.find_last_of('/') + 1);
  return cformat("%03zu-%s", number, last.c_str());
}

}  // namespace

std::string backup_folder(const std::string& ctl_argument) {
  return host::absolute_path({ctl_argument + ".kelp-backups"}).path;
}

// The option wins over the environment. `note` is written only when the variable is set but
// unusable; otherwise the caller's text stays as it was.
int backup_sets_to_keep(const LongOptions& options, std::string& note) {
  if (options.keep_backups) return *options.keep_backups;
  const char* env = std::getenv("KELP_KEEP_BACKUPS");
  if (env == nullptr) return DEFAULT_BACKUP_SETS;
  if (std::optional<int> n = parse_set_count(env)) return *n;
  note = cformat("KELP_KEEP_BACKUPS=%s is not a number of sets from 0 to 999; %d are kept.", env,
                 DEFAULT_BACKUP_SETS);
  return DEFAULT_BACKUP_SETS;
}

std::vector<BackupSet> read_backup_sets(const std::string& folder) {
  std::vector<BackupSet> sets;
  if (std::optional<std::vector<std::string>> names = host::list_folder({folder}))
    for (const std::string& name : *names)
      if (std::optional<BackupSet> set = read_set(folder, name)) sets.push_back(std::move(*set));
  return sets;
}

std::optional<std::string> keep_backup_set(const std::string& folder, const std::string& made_by,
                                           const std::vector<FileToKeep>& files,
                                           std::string& error) {
  // One clock reading feeds both texts, so the set's name and its "made" line agree.
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  char made[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::strftime(made, sizeof made, "%Y-%m-%d %H:%M:%S", &local);

  if (!host::is_directory({folder}) && !host::make_directory({folder})) {
    error = "cannot make the folder " + folder;
    return std::nullopt;
  }
  // The new set's name sorts after every set of the same second, also one whose older
  // neighbours were removed already.
  int n = 1;
  // The stamp has 15 characters, so a suffix's digits start at index 16, after the hyphen. If only
  // a set ending in -02 is left, n becomes 2 and the new name ends in -03. If only the bare stamp
  // exists, n stays 1, but the folder is found below and the name ends in -02.
  for (const std::string& taken : host::list_folder({folder}).value_or(std::vector<std::string>{}))
    if (taken.starts_with(stamp))
      n = std::max(n, taken.size() == 15 ? 1 : std::atoi(taken.c_str() + 16));
  std::string name =
      n == 1 && !host::is_directory({in(folder, stamp)}) ? stamp : cformat("%s-%02d", stamp, n + 1);
  if (!host::make_directory({in(folder, name)})) {
    error = "cannot make a set in " + folder;
    return std::nullopt;
  }
  // `made_by` goes in unescaped and must be a single line, because read_set finds the header by
  // line position.
  std::string contents = std::string(HEADER) + "\nmade " + made + "\nby " + made_by + "\n";
  for (size_t i = 0; i < files.size(); ++i) {
    const FileToKeep& f = files[i];
    std::string stored;
    // A file without content gets no copy but still an entry line, which records that it was not
    // there.
    if (f.content) {
      stored = stored_name(i + 1, f.host_path);
      if (!write_whole(in(in(folder, name), stored), *f.content)) {
        // This also takes away the copies written in earlier rounds.
        remove_set(folder, name);
        error = "cannot write " + in(in(folder, name), stored);
        return std::nullopt;
      }
    }
    contents += std::string(f.content ? "file" : "absent") + "\t" + escaped_field(stored) + "\t" +
                escaped_field(f.shown_name) + "\t" + escaped_field(f.host_path) + "\n";
  }
  std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(contents.data()),
                                 contents.size());
  if (!write_whole(in(in(folder, name), CONTENTS), bytes)) {
    remove_set(folder, name);
    error = "cannot write " + in(in(folder, name), CONTENTS);
    return std::nullopt;
  }
  return name;
}

void rotate_backup_sets(const std::string& folder, int keep) {
  std::optional<std::vector<std::string>> names = host::list_folder({folder});
  if (!names) return;
  std::vector<BackupSet> sets = read_backup_sets(folder);
  for (const std::string& name : *names) {
    bool complete = false;
    for (const BackupSet& s : sets) complete = complete || s.name == name;
    // Plain files lying in the backup folder are left alone; only directories count as incomplete
    // sets.
    if (!complete && host::is_directory({in(folder, name)})) remove_set(folder, name);
  }
  // Adding `keep` to i avoids a subtraction that would wrap when there are fewer sets than `keep`.
  // With 7 sets and keep 5, sets 0 and 1 go; keep 0 removes them all. This relies on oldest-first
  // order, which read_backup_sets takes from host::list_folder without sorting.
  for (size_t i = 0; i + static_cast<size_t>(keep) < sets.size(); ++i)
    remove_set(folder, sets[i].name);
}

std::optional<std::vector<uint8_t>> read_kept_file(const std::string& folder, const BackupSet& set,
                                                   const BackupEntry& entry) {
  // Nothing is also the result for a file that was absent, so callers look at entry.stored to tell
  // that from a failed read.
  if (entry.stored.empty()) return std::nullopt;
  return host::read_file({in(in(folder, set.name), entry.stored)});
}
