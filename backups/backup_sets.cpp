// The backup sets beside a board: kept, read back and checked, and rotated, touching only what
// kelp made in their folder.
#include "backups/backup_sets.h"

#include <cstdlib>
#include <ctime>

#include "core/console.h"
#include "core/long_options.h"
#include "core/text_fields.h"
#include "host/files.h"
#include "host/folders.h"

namespace {

std::string last_name(const std::string& path) {
  return path.substr(path.find_last_of('/') + 1);
}

std::string ctl_folder_of(const std::string& ctl_argument) {
  size_t slash = ctl_argument.find_last_of('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : ctl_argument.substr(0, slash);
}

std::string backup_folder_name(const std::string& ctl_argument) {
  return last_name(ctl_argument) + ".kelp-backups";
}

// A name of the backup folder as a message shows it.
std::string shown_in(const BackupFolder& folder, const std::string& name) {
  return folder.shown.substr(0, folder.shown.size() - 1) + "/" + escaped_field(name) + "'";
}

std::string refusal(const std::string& shown, host::EntryType found) {
  return shown + (found == host::EntryType::link ? " is a symbolic link, which kelp does not follow"
                                                 : " is not a folder");
}

// The name of the kept file: its number, then its own name, so a look into the folder tells
// what it is. A long name is cut so that the whole stays within the host's name limit.
std::string stored_name(size_t number, const std::string& host_path) {
  return cformat("%03zu-", number) + last_name(host_path).substr(0, 200);
}

std::string as_text(const std::vector<uint8_t>& bytes) {
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

BackupSet read_set(const host::HeldFolder& set_folder, const std::string& name) {
  BackupSet set{name, "", "", {}, ""};
  host::EntryType type = set_folder.type_of(CONTENTS_NAME);
  if (type == host::EntryType::link) {
    set.damage = "its CONTENTS is a symbolic link";
    return set;
  }
  std::optional<std::vector<uint8_t>> bytes =
      type == host::EntryType::regular ? set_folder.read_regular(CONTENTS_NAME) : std::nullopt;
  if (!bytes) {
    set.damage = "its CONTENTS cannot be read";
    return set;
  }
  if (std::optional<BackupContents> contents = parse_backup_contents(as_text(*bytes), set.damage)) {
    set.made = contents->made;
    set.made_by = contents->made_by;
    set.entries = std::move(contents->entries);
  }
  return set;
}

// Removes a set that holds only what kelp makes in one; a set holding anything else is left
// whole, with a note.
bool remove_set(const BackupFolder& folder, const std::string& name,
                std::vector<std::string>& notes) {
  host::EntryType found = host::EntryType::absent;
  std::optional<host::HeldFolder> set = folder.held->child(name, found);
  if (!set) return false;
  std::optional<std::vector<std::string>> names = set->names();
  if (!names) return false;
  for (const std::string& n : *names) {
    host::EntryType type = set->type_of(n);
    if (type != host::EntryType::regular || !is_kept_file_name(n)) {
      notes.push_back(
          cformat("backup set %s holds `%s', which kelp did not make; kelp leaves the "
                  "set alone.",
                  name.c_str(), escaped_field(n).c_str()));
      return false;
    }
  }
  bool removed = true;
  for (const std::string& n : *names) removed = set->remove_regular(n) && removed;
  return folder.held->remove_empty_folder(name) && removed;
}

// Removes what was made of a set that could not be completed.
void remove_unfinished_set(const std::string& ctl_argument, const std::string& name) {
  BackupFolder folder = read_backup_folder(ctl_argument);
  std::vector<std::string> notes;
  if (folder.held) remove_set(folder, name, notes);
}

}  // namespace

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

BackupFolder read_backup_folder(const std::string& ctl_argument) {
  BackupFolder folder;
  folder.shown = "`" + escaped_field(ctl_argument + ".kelp-backups") + "'";
  folder.path = host::absolute_path({ctl_argument + ".kelp-backups"}).path;
  folder.ctl_folder = ctl_folder_of(ctl_argument);
  std::optional<host::HeldFolder> board = host::HeldFolder::open(folder.ctl_folder);
  if (!board) return folder;
  host::EntryType found = host::EntryType::absent;
  folder.held = board->child(backup_folder_name(ctl_argument), found);
  if (!folder.held) {
    if (found != host::EntryType::absent) folder.refused = refusal(folder.shown, found);
    return folder;
  }
  for (const std::string& name : folder.held->names().value_or(std::vector<std::string>{})) {
    host::EntryType type = folder.held->type_of(name);
    std::optional<host::HeldFolder> set;
    if (is_set_name(name) && type == host::EntryType::directory)
      set = folder.held->child(name, type);
    if (!set) {
      folder.notes.push_back(shown_in(folder, name) +
                             (type == host::EntryType::link
                                  ? " is a symbolic link, not a backup set"
                                  : " is not a backup set of kelp's") +
                             "; kelp leaves it alone.");
      continue;
    }
    if (set->type_of(CONTENTS_NAME) == host::EntryType::absent)
      folder.incomplete.push_back(name);
    else
      folder.sets.push_back(read_set(*set, name));
  }
  return folder;
}

KeptSet keep_backup_set(const std::string& ctl_argument, const std::string& made_by,
                        const std::vector<FileToKeep>& files) {
  KeptSet kept;
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  char made[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::strftime(made, sizeof made, "%Y-%m-%d %H:%M:%S", &local);

  const std::string ctl_folder = ctl_folder_of(ctl_argument);
  const std::string shown = "`" + escaped_field(ctl_argument + ".kelp-backups") + "'";
  std::optional<host::HeldFolder> board = host::HeldFolder::open(ctl_folder);
  if (!board) {
    kept.error = "cannot open the folder " + ctl_folder;
    return kept;
  }
  const std::string folder_name = backup_folder_name(ctl_argument);
  if (board->type_of(folder_name) == host::EntryType::absent && !board->make_folder(folder_name)) {
    kept.error = "cannot make the folder " + board->path_of(folder_name);
    return kept;
  }
  host::EntryType found = host::EntryType::absent;
  std::optional<host::HeldFolder> backups = board->child(folder_name, found);
  if (!backups) {
    kept.error = refusal(shown, found);
    return kept;
  }
  // The new set's name sorts after every set of the same second, also one whose older
  // neighbours were removed already.
  int n = 1;
  for (const std::string& taken : backups->names().value_or(std::vector<std::string>{}))
    if (taken.starts_with(stamp))
      n = std::max(n, taken.size() == 15 ? 1 : std::atoi(taken.c_str() + 16));
  std::string name = n == 1 && backups->type_of(stamp) == host::EntryType::absent
                         ? std::string(stamp)
                         : cformat("%s-%02d", stamp, n + 1);
  if (!backups->make_folder(name)) {
    kept.error = "cannot make a set in " + backups->path();
    return kept;
  }
  std::optional<host::HeldFolder> set = backups->child(name, found);
  if (!set) {
    kept.error = "cannot open the set " + backups->path_of(name);
    return kept;
  }
  auto fail = [&](std::string error) {
    set.reset();
    remove_unfinished_set(ctl_argument, name);
    kept.error = std::move(error);
    return kept;
  };
  BackupContents contents{made, made_by, {}};
  const host::BoardPlaces places(ctl_folder);
  for (size_t i = 0; i < files.size(); ++i) {
    const FileToKeep& f = files[i];
    BackupEntry e;
    e.shown_name = f.shown_name;
    std::optional<std::string> place = places.place_of(f.host_path);
    if (!place) return fail("`" + f.host_path + "' lies outside the board");
    e.place = *place;
    e.device = host::folder_device(f.host_path);
    if (f.content) {
      e.stored = stored_name(i + 1, f.host_path) + (f.base_header ? ".header" : "");
      e.base_header = f.base_header;
      e.size = f.content->size();
      e.crc = crc32_hex(as_text(*f.content));
      if (!e.device || !set->write_new_file(e.stored, *f.content, host::file_owner({f.host_path})))
        return fail("cannot write " + set->path_of(e.stored));
    }
    contents.entries.push_back(std::move(e));
  }
  // Written beside, then renamed: a set has its CONTENTS whole or not at all.
  std::string text = format_backup_contents(contents);
  std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  std::string error;
  if (!set->write_new_file(CONTENTS_BEING_WRITTEN, bytes, std::nullopt) ||
      !set->rename(CONTENTS_BEING_WRITTEN, CONTENTS_NAME, error))
    return fail("cannot write " + set->path_of(CONTENTS_NAME));
  // Announced only once it reads back whole: a set that is not there, or that its next
  // listing would take for damaged, is no backup.
  set.reset();
  BackupFolder written = read_backup_folder(ctl_argument);
  bool whole = false;
  for (const BackupSet& s : written.sets) whole = whole || (s.name == name && s.damage.empty());
  if (!whole) {
    remove_unfinished_set(ctl_argument, name);
    kept.error = "set " + name + " does not read back whole";
    return kept;
  }
  kept.name = name;
  return kept;
}

std::vector<std::string> rotate_backup_sets(const std::string& ctl_argument, int keep,
                                            const std::string& newest) {
  BackupFolder folder = read_backup_folder(ctl_argument);
  std::vector<std::string> notes = folder.notes;
  if (!folder.held) return notes;
  for (const std::string& name : folder.incomplete)
    if (name != newest) remove_set(folder, name, notes);
  std::vector<const BackupSet*> whole;
  for (const BackupSet& set : folder.sets) {
    if (set.damage.empty())
      whole.push_back(&set);
    else
      notes.push_back(damaged_set_note(folder, set));
  }
  for (size_t i = 0; i + static_cast<size_t>(keep) < whole.size(); ++i)
    if (whole[i]->name != newest) remove_set(folder, whole[i]->name, notes);
  return notes;
}

std::optional<std::vector<uint8_t>> read_kept_file(const BackupFolder& folder, const BackupSet& set,
                                                   const BackupEntry& entry, std::string& damage) {
  if (entry.stored.empty() || !folder.held) return std::nullopt;
  host::EntryType found = host::EntryType::absent;
  std::optional<host::HeldFolder> set_folder = folder.held->child(set.name, found);
  std::optional<std::vector<uint8_t>> bytes =
      set_folder ? set_folder->read_regular(entry.stored) : std::nullopt;
  if (!bytes) {
    damage = "its kept file `" + escaped_field(entry.stored) + "' cannot be read";
    return std::nullopt;
  }
  if (bytes->size() != entry.size || crc32_hex(as_text(*bytes)) != entry.crc) {
    damage = "its kept file `" + escaped_field(entry.stored) +
             "' is not as it was kept (its size or checksum differs)";
    return std::nullopt;
  }
  return bytes;
}

std::string damaged_set_note(const BackupFolder& folder, const BackupSet& set) {
  return cformat(
      "backup set %s is damaged: %s. kelp neither restores nor removes it; remove the "
      "folder %s yourself once you no longer need it.",
      set.name.c_str(), set.damage.c_str(), shown_in(folder, set.name).c_str());
}
