#include "run/commit_record.h"

#include "core/fatal.h"
#include "core/notes.h"
#include "core/run_state.h"
#include "core/text_fields.h"
#include "host/durability.h"
#include "host/files.h"
#include "host/folders.h"

namespace {

constexpr std::string_view HEADER = "kelp commit record";

std::vector<std::string> target_folders(const std::vector<PendingRename>& renames) {
  std::vector<std::string> folders;
  for (const PendingRename& r : renames) folders.push_back(host::folder_of(r.target));
  return folders;
}

const char* plural(size_t n) { return n == 1 ? "" : "s"; }

}  // namespace

std::string commit_record_name(const std::string& ctl_argument) {
  return ctl_argument + ".kelp-commit";
}

std::string format_commit_record(const std::vector<PendingRename>& renames) {
  size_t size = HEADER.size() + 32;
  for (const PendingRename& r : renames) size += r.temporary.size() + r.target.size() + 16;
  std::string text;
  text.reserve(size);
  text.append(HEADER).append("\n");
  for (const PendingRename& r : renames) {
    text.append("rename\t").append(escaped_field(r.temporary)).append("\t");
    text.append(escaped_field(r.target)).append("\n");
  }
  return text.append("end\t").append(std::to_string(renames.size())).append("\n");
}

CommitRecord parse_commit_record(std::string_view text) {
  CommitRecord record;
  std::vector<std::string> lines = split_fields(text, '\n');
  if (lines.empty() || lines[0] != HEADER) return record;
  for (size_t i = 1; i < lines.size(); ++i) {
    std::vector<std::string> f = split_fields(lines[i], '\t');
    if (f.size() == 3 && f[0] == "rename") {
      PendingRename r{unescaped_field(f[1]), unescaped_field(f[2])};
      if (!host::is_temporary_of(r.temporary, r.target)) return record;
      record.renames.push_back(std::move(r));
      continue;
    }
    // The end line, then nothing but the newline that closes it.
    record.complete = f.size() == 2 && f[0] == "end" &&
                      f[1] == std::to_string(record.renames.size()) && i + 2 == lines.size() &&
                      lines[i + 1].empty();
    return record;
  }
  return record;
}

bool write_commit_record(const std::string& record_name, const std::vector<PendingRename>& renames,
                         std::string& error) {
  std::string text = format_commit_record(renames);
  std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  if (host::write_flushed_file({record_name}, bytes, error)) return true;
  host::remove_file({record_name});
  return false;
}

bool close_commit_record(const std::string& record_name, const std::vector<PendingRename>& renames,
                         std::string& error) {
  // One syncfs per file system: a board whose file areas each hold a DIR.BBS has a folder per
  // area, and an fsync of each would cost several times as much for the same guarantee.
  if (!host::flush_file_systems(target_folders(renames), error)) return false;
  if (host::remove_file({record_name})) return true;
  error = "can't remove `" + record_name + "'";
  return false;
}

void finish_stopped_commit(RunState& state, const std::string& ctl_argument) {
  const std::string name = commit_record_name(ctl_argument);
  if (!host::is_regular_file({name})) return;
  std::optional<std::vector<uint8_t>> bytes = host::read_file({name});
  if (!bytes)
    fatal(state.console,
          cformat("\nkelp: can't read `%s', left by a run that stopped; no file was changed.\n",
                  name.c_str()));
  CommitRecord record = parse_commit_record(std::string_view(
      reinterpret_cast<const char*>(bytes->data()), bytes->size()));
  std::vector<const PendingRename*> left;
  for (const PendingRename& r : record.renames)
    if (host::is_regular_file({r.temporary})) left.push_back(&r);
  const size_t all = record.renames.size();

  if (state.long_options.check) {
    note_once(state, "commit-record",
              record.complete
                  ? cformat("the run before this one stopped while putting its files in place; "
                            "the next run without --check puts the other %zu of its %zu in place "
                            "first (%s).",
                            left.size(), all, name.c_str())
                  : cformat("the run before this one stopped before putting any file in place; "
                            "the next run without --check removes its record and the %zu "
                            "temporary file%s it names (%s).",
                            left.size(), plural(left.size()), name.c_str()));
    return;
  }
  if (!record.complete) {
    size_t removed = 0;
    for (const PendingRename* r : left) removed += host::remove_file({r->temporary}) ? 1 : 0;
    if (!host::remove_file({name}))
      fatal(state.console, cformat("\nkelp: can't remove `%s'.\n", name.c_str()));
    // A record cut before its first line names no temporary: those go as this run writes the
    // same files.
    note_once(state, "commit-record",
              record.renames.empty()
                  ? cformat("the run before this one stopped before putting any file in place; "
                            "every file is as it was, and what it left half written goes as "
                            "this run writes its files (%s).",
                            name.c_str())
                  : cformat("the run before this one stopped before putting any file in place; "
                            "its %zu temporary file%s removed, and every file is as it was (%s).",
                            removed, removed == 1 ? " is" : "s are", name.c_str()));
    return;
  }
  std::string error;
  for (const PendingRename* r : left)
    if (!host::rename_file({r->temporary}, {r->target}, error))
      fatal(state.console,
            cformat("\nkelp: can't put `%s' in place (%s); the run before this one is still "
                    "unfinished in `%s'.\n",
                    r->target.c_str(), error.c_str(), name.c_str()));
  if (!close_commit_record(name, record.renames, error))
    fatal(state.console, cformat("\nkelp: can't finish `%s' (%s).\n", name.c_str(), error.c_str()));
  note_once(state, "commit-record",
            left.empty()
                ? cformat("the run before this one stopped after putting its %zu file%s in "
                          "place; its record is removed (%s).",
                          all, plural(all), name.c_str())
                : cformat("the run before this one stopped while putting its files in place; the "
                          "other %zu of its %zu %s in place now (%s).",
                          left.size(), all, left.size() == 1 ? "is" : "are", name.c_str()));
}
