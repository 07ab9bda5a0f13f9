#include "backups/backup_commands.h"

#include "backups/backup_sets.h"
#include "core/console.h"
#include "core/long_options.h"
#include "readers/dump_diff.h"
#include "host/files.h"

namespace {

std::optional<std::vector<uint8_t>> today(const std::string& host_path) {
  if (!host::is_regular_file({host_path})) return std::nullopt;
  return host::read_file({host_path});
}

std::string how_it_differs(const std::string& folder, const BackupSet& set,
                           const BackupEntry& entry) {
  std::optional<std::vector<uint8_t>> now = today(entry.host_path);
  if (entry.stored.empty())
    return now ? "absent then; a restore removes today's" : "absent then and now";
  std::optional<std::vector<uint8_t>> kept = read_kept_file(folder, set, entry);
  if (!kept) return "the kept file cannot be read";
  if (!now) return "today's file is gone";
  if (*kept == *now) return "same as today's";
  FileDiff diff = diff_contents(entry.shown_name, *kept, *now);
  if (!diff.error.empty() || diff.changes.empty())
    return cformat("differs from today's (%zu bytes, today %zu)", kept->size(), now->size());
  return cformat("differs from today's in %zu field%s", diff.changes.size(),
                 diff.changes.size() == 1 ? "" : "s");
}

const BackupSet* find_set(const std::vector<BackupSet>& sets, const std::string& name) {
  if (name.empty()) return sets.empty() ? nullptr : &sets.back();
  for (const BackupSet& s : sets)
    if (s.name == name) return &s;
  return nullptr;
}

}  // namespace

int list_backups(const Console& console, const std::string& ctl_argument) {
  std::string folder = backup_folder(ctl_argument);
  std::vector<BackupSet> sets = read_backup_sets(folder);
  if (sets.empty()) {
    console.print(cformat("No backup sets in %s.\n", folder.c_str()));
    return 0;
  }
  console.print(cformat("Backup sets in %s, newest first:\n", folder.c_str()));
  for (auto s = sets.rbegin(); s != sets.rend(); ++s) {
    console.print(cformat("\n%s  made %s by %s, %zu file%s\n", s->name.c_str(), s->made.c_str(),
                          s->made_by.c_str(), s->entries.size(),
                          s->entries.size() == 1 ? "" : "s"));
    for (const BackupEntry& e : s->entries)
      console.print(
          cformat("  %s: %s\n", e.shown_name.c_str(), how_it_differs(folder, *s, e).c_str()));
  }
  return 0;
}

int restore_backup(const Console& console, const std::string& ctl_argument,
                   const std::string& set_name, const LongOptions& options) {
  std::string folder = backup_folder(ctl_argument);
  std::vector<BackupSet> sets = read_backup_sets(folder);
  const BackupSet* set = find_set(sets, set_name);
  if (set == nullptr) {
    console.print(
        set_name.empty()
            ? cformat("kelp: no backup set in %s to restore.\n", folder.c_str())
            : cformat("kelp: no backup set %s in %s.\n", set_name.c_str(), folder.c_str()));
    return 1;
  }
  auto fail = [&](const std::string& why) {
    console.print(cformat("kelp: can't restore set %s: %s; no file was changed.\n",
                          set->name.c_str(), why.c_str()));
    return 1;
  };

  // Each file's way back: its kept version as a complete temporary, or its removal.
  std::vector<host::OutputFile> writes;
  std::vector<const BackupEntry*> removals;
  std::vector<FileToKeep> replaced;
  auto discard = [&]() {
    for (host::OutputFile& f : writes) f.discard_temporary();
  };
  for (const BackupEntry& e : set->entries) {
    std::optional<std::vector<uint8_t>> now = today(e.host_path);
    if (host::is_regular_file({e.host_path}) && !now) {
      discard();
      return fail("cannot read " + e.host_path);
    }
    std::optional<std::vector<uint8_t>> kept = read_kept_file(folder, *set, e);
    if (!e.stored.empty() && !kept) {
      discard();
      return fail("cannot read the kept " + e.shown_name);
    }
    if (now == kept) continue;
    replaced.push_back({e.shown_name, e.host_path, now});
    if (!kept) {
      removals.push_back(&e);
      continue;
    }
    std::optional<host::OutputFile> file = host::OutputFile::create({e.host_path});
    if (file) file->write(*kept);
    if (!file || !file->write_temporary()) {
      discard();
      return fail("cannot write " + e.host_path);
    }
    writes.push_back(std::move(*file));
  }
  if (replaced.empty()) {
    console.print(
        cformat("Backup set %s is in place already; nothing was changed.\n", set->name.c_str()));
    return 0;
  }
  std::string note;
  int keep = backup_sets_to_keep(options, note);
  if (!note.empty()) console.print("Note: " + note + "\n");
  std::string error;
  // Kept even when backups are off: without it a restore could not be undone.
  std::optional<std::string> undo =
      keep_backup_set(folder, "restore of " + set->name, replaced, error);
  if (!undo) {
    discard();
    return fail(error);
  }
  bool all_done = true;
  for (host::OutputFile& f : writes) all_done = f.rename_temporary() && all_done;
  discard();
  for (const BackupEntry* e : removals) all_done = host::remove_file({e->host_path}) && all_done;
  rotate_backup_sets(folder, std::max(keep, 1));
  if (!all_done) {
    console.print(
        cformat("kelp: set %s was put back only in part; set %s holds what it replaced.\n",
                set->name.c_str(), undo->c_str()));
    return 1;
  }
  console.print(cformat("Restored backup set %s: %zu file%s. What it replaced is kept as set %s.\n",
                        set->name.c_str(), replaced.size(), replaced.size() == 1 ? "" : "s",
                        undo->c_str()));
  return 0;
}
