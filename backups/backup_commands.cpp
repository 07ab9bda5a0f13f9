// --backups and --restore: the board's sets listed with how each file differs from today's,
// and a whole, checked set put back.
#include "backups/backup_commands.h"

#include "backups/backup_sets.h"
#include "core/console.h"
#include "core/long_options.h"
#include "core/text_fields.h"
#include "formats/plexa_header.h"
#include "host/files.h"
#include "host/kept_places.h"
#include "readers/dump_diff.h"

namespace {

// Where a set's file is today, reached from the set's place without following a link.
struct Today {
  host::ReachedPlace place;
  host::EntryType type = host::EntryType::absent;
  std::optional<std::vector<uint8_t>> bytes;  // when it is a regular file
  std::string problem;                        // why the place may not be used
};

Today today(const BackupFolder& folder, const BackupEntry& entry) {
  Today t{host::reach_place(folder.ctl_folder, entry.place, entry.device), host::EntryType::absent,
          std::nullopt, ""};
  t.problem = t.place.problem;
  if (!t.problem.empty() || !t.place.folder) return t;
  t.type = t.place.folder->type_of(t.place.name);
  const std::string shown = "`" + escaped_field(entry.place) + "'";
  if (t.type == host::EntryType::link)
    t.problem = shown + ", which is a symbolic link that kelp does not follow";
  else if (t.type == host::EntryType::regular)
    t.bytes = t.place.folder->read_regular(t.place.name);
  return t;
}

// The header at the start of a base's data file; nothing when the file holds no whole one.
std::optional<std::vector<uint8_t>> header_of(const std::optional<std::vector<uint8_t>>& data) {
  if (!data || data->size() < PlexaBaseHeader::SIZE) return std::nullopt;
  return std::vector<uint8_t>(data->begin(), data->begin() + PlexaBaseHeader::SIZE);
}

// Today's header with the limits and name kelp sets taken from the kept one: what a restore
// writes back. The counts and frames the board keeps stay today's.
std::vector<uint8_t> header_put_back(const std::vector<uint8_t>& now,
                                     const std::vector<uint8_t>& kept) {
  PlexaBaseHeader header = decode_record<PlexaBaseHeader>(now);
  const PlexaBaseHeader old = decode_record<PlexaBaseHeader>(kept);
  header.msg_limit = old.msg_limit;
  header.keep_days = old.keep_days;
  header.base_name = old.base_name;
  // A compile only ever drops the skip count (with a limit not above it); one the board set
  // since stays.
  if (header.skip_count == 0) header.skip_count = old.skip_count;
  return encode_record(header);
}

std::string how_the_limits_differ(const std::vector<uint8_t>& kept,
                                  const std::optional<std::vector<uint8_t>>& data,
                                  const std::string& base) {
  std::optional<std::vector<uint8_t>> now = header_of(data);
  if (kept.size() != PlexaBaseHeader::SIZE) return "the kept limits are not a header";
  if (!now) return "today's message base is gone";
  std::vector<uint8_t> back = header_put_back(*now, kept);
  if (back == *now) return "limits same as today's";
  FileDiff diff = diff_contents(base + ".pxd", back, *now);
  return cformat("limits differ from today's in %zu field%s", diff.changes.size(),
                 diff.changes.size() == 1 ? "" : "s");
}

std::string how_it_differs(const BackupFolder& folder, const BackupSet& set,
                           const BackupEntry& entry) {
  Today now = today(folder, entry);
  if (!now.problem.empty()) return "not used: it names " + now.problem;
  if (entry.base_header) {
    std::string damage;
    std::optional<std::vector<uint8_t>> kept = read_kept_file(folder, set, entry, damage);
    if (!kept) return "damaged: " + damage;
    return how_the_limits_differ(*kept, now.bytes, entry.shown_name);
  }
  if (entry.stored.empty())
    return now.bytes ? "absent then; a restore removes today's" : "absent then and now";
  std::string damage;
  std::optional<std::vector<uint8_t>> kept = read_kept_file(folder, set, entry, damage);
  if (!kept) return "damaged: " + damage;
  if (!now.bytes) return "today's file is gone";
  if (*kept == *now.bytes) return "same as today's";
  FileDiff diff = diff_contents(entry.shown_name, *kept, *now.bytes);
  if (!diff.error.empty() || diff.changes.empty())
    return cformat("differs from today's (%zu bytes, today %zu)", kept->size(), now.bytes->size());
  return cformat("differs from today's in %zu field%s", diff.changes.size(),
                 diff.changes.size() == 1 ? "" : "s");
}

const BackupSet* find_set(const std::vector<BackupSet>& sets, const std::string& name) {
  // Sets are ordered oldest to newest, so no name means the latest one. The result points into the
  // vector, which must outlive it.
  if (name.empty()) return sets.empty() ? nullptr : &sets.back();
  for (const BackupSet& s : sets)
    if (s.name == name) return &s;
  return nullptr;
}

void print_notes(const Console& console, const std::vector<std::string>& notes) {
  for (const std::string& note : notes) console.print("Note: " + note + "\n");
}

}  // namespace

int list_backups(const Console& console, const std::string& ctl_argument) {
  BackupFolder folder = read_backup_folder(ctl_argument);
  if (!folder.refused.empty()) {
    console.print("kelp: " + folder.refused + "; no backup set is listed.\n");
    return 1;
  }
  if (folder.sets.empty()) {
    console.print(cformat("No backup sets in %s.\n", folder.path.c_str()));
  } else {
    console.print(cformat("Backup sets in %s, newest first:\n", folder.path.c_str()));
    for (auto s = folder.sets.rbegin(); s != folder.sets.rend(); ++s) {
      if (!s->damage.empty()) {
        console.print(cformat("\n%s  damaged\n  Note: %s\n", s->name.c_str(),
                              damaged_set_note(folder, *s).c_str()));
        continue;
      }
      console.print(cformat("\n%s  made %s by %s, %zu file%s\n", s->name.c_str(), s->made.c_str(),
                            s->made_by.c_str(), s->entries.size(),
                            s->entries.size() == 1 ? "" : "s"));
      for (const BackupEntry& e : s->entries)
        console.print(
            cformat("  %s: %s\n", e.shown_name.c_str(), how_it_differs(folder, *s, e).c_str()));
    }
  }
  if (!folder.notes.empty()) console.print("\n");
  print_notes(console, folder.notes);
  return 0;
}

int restore_backup(const Console& console, const std::string& ctl_argument,
                   const std::string& set_name, const LongOptions& options) {
  BackupFolder folder = read_backup_folder(ctl_argument);
  if (!folder.refused.empty()) {
    console.print("kelp: can't restore: " + folder.refused + "; no file was changed.\n");
    return 1;
  }
  const BackupSet* set = find_set(folder.sets, set_name);
  if (set == nullptr) {
    console.print(
        set_name.empty()
            ? cformat("kelp: no backup set in %s to restore.\n", folder.path.c_str())
            : cformat("kelp: no backup set %s in %s.\n", set_name.c_str(), folder.path.c_str()));
    return 1;
  }
  auto fail = [&](const std::string& why) {
    console.print(cformat("kelp: can't restore set %s: %s; no file was changed.\n",
                          set->name.c_str(), why.c_str()));
    return 1;
  };
  if (!set->damage.empty()) {
    fail("it is damaged: " + set->damage);
    console.print(cformat("Note: %s\n", damaged_set_note(folder, *set).c_str()));
    return 1;
  }

  // Every file is checked first, then each one's way back made: its kept version as a
  // complete temporary, or its removal. The set is used whole or not at all.
  std::vector<Today> places;
  std::vector<std::optional<std::vector<uint8_t>>> kept_files;
  for (const BackupEntry& e : set->entries) {
    Today now = today(folder, e);
    if (!now.problem.empty()) return fail("it names " + now.problem);
    std::string damage;
    std::optional<std::vector<uint8_t>> kept = read_kept_file(folder, *set, e, damage);
    if (!e.stored.empty() && !kept) return fail("it is damaged: " + damage);
    if (!now.place.folder && !e.stored.empty())
      return fail("the folder of `" + escaped_field(e.place) + "' is not there");
    if (now.type == host::EntryType::regular && !now.bytes)
      return fail("cannot read " + now.place.folder->path_of(now.place.name));
    if (e.base_header && (kept->size() != PlexaBaseHeader::SIZE || !header_of(now.bytes)))
      return fail("the message base " + e.shown_name + " has no header to put its limits in");
    places.push_back(std::move(now));
    kept_files.push_back(std::move(kept));
  }
  std::vector<host::OutputFile> writes;
  std::vector<const Today*> removals;
  // A base's limits go back into its header as it is then, merged as a compile merges them.
  struct HeaderBack {
    std::string path;
    std::vector<uint8_t> now, back;
  };
  std::vector<HeaderBack> headers;
  std::vector<FileToKeep> replaced;
  auto discard = [&]() {
    for (host::OutputFile& f : writes) f.discard_temporary();
  };
  for (size_t i = 0; i < places.size(); ++i) {
    const BackupEntry& e = set->entries[i];
    const Today& now = places[i];
    const std::optional<std::vector<uint8_t>>& kept = kept_files[i];
    if (e.base_header) {
      std::vector<uint8_t> header = *header_of(now.bytes);
      std::vector<uint8_t> back = header_put_back(header, *kept);
      if (back == header) continue;
      const std::string path = now.place.folder->path_of(now.place.name);
      replaced.push_back({e.shown_name, path, header, true});
      headers.push_back({path, header, back});
      continue;
    }
    if (now.bytes == kept) continue;
    if (!kept && now.type != host::EntryType::regular) continue;  // absent then, and not a file now
    const std::string path = now.place.folder->path_of(now.place.name);
    replaced.push_back({e.shown_name, path, now.bytes});
    if (!kept) {
      removals.push_back(&now);
      continue;
    }
    std::optional<host::OutputFile> file = host::OutputFile::create({path, e.shown_name});
    if (file) file->write(*kept);
    if (!file || !file->write_temporary()) {
      discard();
      return fail("cannot write " + path);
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
  // Kept even when backups are off: without it a restore could not be undone.
  KeptSet undo = keep_backup_set(ctl_argument, "restore of " + set->name, replaced);
  if (!undo.name) {
    discard();
    return fail(undo.error);
  }
  bool all_done = true;
  for (host::OutputFile& f : writes) all_done = f.rename_temporary() && all_done;
  discard();
  for (const Today* t : removals)
    all_done = t->place.folder->remove_regular(t->place.name) && all_done;
  for (const HeaderBack& h : headers)
    all_done = host::rewrite_prefix({h.path}, PlexaBaseHeader::SIZE,
                                    [&](std::span<const uint8_t> disk) {
                                      return merged_plexa_header_bytes(
                                          decode_record<PlexaBaseHeader>(h.back),
                                          decode_record<PlexaBaseHeader>(h.now), disk);
                                    }) &&
               all_done;
  std::vector<std::string> notes = rotate_backup_sets(ctl_argument, std::max(keep, 1), *undo.name);
  if (!all_done) {
    console.print(
        cformat("kelp: set %s was put back only in part; set %s holds what it replaced.\n",
                set->name.c_str(), undo.name->c_str()));
    print_notes(console, notes);
    return 1;
  }
  const size_t files = replaced.size() - headers.size();
  std::string what = files > 0 || headers.empty()
                         ? cformat("%zu file%s", files, files == 1 ? "" : "s")
                         : std::string();
  if (!headers.empty())
    what += cformat("%sthe limits of %zu message base%s", what.empty() ? "" : " and ",
                    headers.size(), headers.size() == 1 ? "" : "s");
  console.print(cformat("Restored backup set %s: %s. What it replaced is kept as set %s.\n",
                        set->name.c_str(), what.c_str(), undo.name->c_str()));
  print_notes(console, notes);
  return 0;
}
