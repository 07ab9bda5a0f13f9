// The commit record of a run: written before its renames, and a record a stopped run left
// checked and finished (or undone) by the next one.
#include "run/commit_record.h"

#include "core/fatal.h"
#include "core/notes.h"
#include "core/run_state.h"
#include "core/text_fields.h"
#include "host/durability.h"
#include "host/files.h"
#include "host/folders.h"
#include "host/kept_places.h"
#include "msgbase/plexa_area.h"

namespace {

constexpr std::string_view HEADER = "kelp commit record";

const char* plural(size_t n) {
  return n == 1 ? "" : "s";
}

std::string last_name(const std::string& path) {
  return path.substr(path.find_last_of('/') + 1);
}

std::optional<uint64_t> parse_device(const std::string& text) {
  // Up to 19 digits: every such number fits, and no device number needs more.
  if (text.empty() || text.size() > 19 || text.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  return std::stoull(text);
}

std::string hex_of(const std::vector<uint8_t>& bytes) {
  static constexpr char DIGITS[] = "0123456789abcdef";
  std::string hex;
  for (uint8_t b : bytes) {
    hex += DIGITS[b >> 4];
    hex += DIGITS[b & 15];
  }
  return hex;
}

// A whole header in lowercase hex; nothing for any other text.
std::optional<std::vector<uint8_t>> header_of_hex(const std::string& hex) {
  if (hex.size() != 2 * PlexaBaseHeader::SIZE) return std::nullopt;
  auto digit = [](char c) {
    return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
  };
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i < hex.size(); i += 2) {
    int high = digit(hex[i]);
    int low = digit(hex[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes.push_back(static_cast<uint8_t>(high * 16 + low));
  }
  return bytes;
}

bool names_a_data_file(const std::string& name) {
  if (name.size() <= 4) return false;
  std::string ext = name.substr(name.size() - 4);
  for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return ext == ".pxd";
}

// The folder of the control file, as its argument names it.
std::string ctl_folder_of(const std::string& ctl_argument) {
  size_t slash = ctl_argument.find_last_of('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : ctl_argument.substr(0, slash);
}

// A rename of the record, its folder reached; nothing with `problem` set when it may not be
// used, and nothing with `problem` empty when the target's folder is not there.
struct ReachedRename {
  const RecordedRename* rename;
  std::optional<host::HeldFolder> folder;
  std::string name;
};

}  // namespace

std::string commit_record_name(const std::string& ctl_argument) {
  return ctl_argument + ".kelp-commit";
}

std::optional<std::string> format_commit_record(const std::string& ctl_folder,
                                                const std::vector<PendingRename>& renames,
                                                std::string& error,
                                                const std::vector<PendingLimits>& limits) {
  // One string for the whole record, the lines added in place: a compile of a large board
  // names thousands of files.
  std::string text;
  text.reserve(64 * (renames.size() + 2));
  append_field_line(text, {HEADER});
  const host::BoardPlaces places(ctl_folder);
  // The devices of a board are few: each one's number is written out once.
  std::vector<std::pair<uint64_t, std::string>> device_texts;
  auto device_text = [&device_texts](uint64_t device) -> const std::string& {
    for (const auto& [known, text] : device_texts)
      if (known == device) return text;
    return device_texts.emplace_back(device, std::to_string(device)).second;
  };
  for (const PendingRename& r : renames) {
    std::optional<std::string> place = places.place_of(r.target);
    std::optional<uint64_t> device = host::folder_device(r.target);
    if (!place || !device) {
      error = "`" + r.target + "' lies outside the board";
      return std::nullopt;
    }
    std::string_view temporary = r.temporary;
    temporary.remove_prefix(temporary.find_last_of('/') + 1);
    append_field_line(text, {"rename", *place, temporary, device_text(*device)});
  }
  for (const PendingLimits& l : limits) {
    std::optional<std::string> place = places.place_of(l.data_path);
    std::optional<uint64_t> device = host::folder_device(l.data_path);
    // A base reached by no place of the board is set as before, unrecorded.
    if (!place || !device) continue;
    append_field_line(text, {"limits", *place, device_text(*device), hex_of(l.found),
                             hex_of(l.wanted)});
  }
  append_field_line(text, {"end", std::to_string(renames.size())});
  return text;
}

CommitRecord parse_commit_record(std::string_view text) {
  CommitRecord record;
  FieldLines read = read_field_lines(text);
  auto refuse = [&](std::string problem) {
    record.renames.clear();
    record.limits.clear();
    record.problem = std::move(problem);
    return record;
  };
  if (read.lines.empty()) {
    // Cut inside its first line: a record begun and never written further.
    if (read.bad_line == 0 && HEADER.starts_with(text)) return record;
    return refuse("it does not begin with `kelp commit record'");
  }
  if (read.lines[0] != std::vector<std::string>{std::string(HEADER)})
    return refuse("it does not begin with `kelp commit record'");
  for (size_t i = 1; i < read.lines.size(); ++i) {
    const std::vector<std::string>& f = read.lines[i];
    const size_t number = i + 1;
    if (f.size() == 4 && f[0] == "rename") {
      std::optional<uint64_t> device = parse_device(f[3]);
      std::string target = last_name(f[1]);
      if (!device) return refuse(cformat("line %zu is no rename line of this kelp", number));
      if (!host::is_temporary_of(f[2], target))
        return refuse(cformat("line %zu names `%s', which is not a temporary of `%s'", number,
                              escaped_field(f[2]).c_str(), escaped_field(target).c_str()));
      record.renames.push_back({f[1], f[2], *device});
      continue;
    }
    if (f.size() == 5 && f[0] == "limits") {
      std::optional<uint64_t> device = parse_device(f[2]);
      std::optional<std::vector<uint8_t>> found = header_of_hex(f[3]);
      std::optional<std::vector<uint8_t>> wanted = header_of_hex(f[4]);
      if (!device || !found || !wanted)
        return refuse(cformat("line %zu is no limits line of this kelp", number));
      if (!names_a_data_file(last_name(f[1])))
        return refuse(cformat("line %zu names `%s', which is not the data file of a message base",
                              number, escaped_field(f[1]).c_str()));
      record.limits.push_back({f[1], *device, std::move(*found), std::move(*wanted)});
      continue;
    }
    if (f.size() != 2 || f[0] != "end")
      return refuse(cformat("line %zu is no rename line of this kelp", number));
    if (f[1] != std::to_string(record.renames.size()))
      return refuse(cformat("its end line counts %s renames where it holds %zu",
                            escaped_field(f[1]).c_str(), record.renames.size()));
    if (i + 1 != read.lines.size() || read.cut || read.bad_line != 0)
      return refuse("it goes on after its end line");
    record.complete = true;
    return record;
  }
  if (read.bad_line != 0)
    return refuse(cformat("line %zu is not in the record's form", read.bad_line));
  return record;  // cut short: no end line
}

bool write_commit_record(const std::string& record_name, const std::vector<PendingRename>& renames,
                         const std::vector<PendingLimits>& limits, std::string& error) {
  std::optional<std::string> text =
      format_commit_record(ctl_folder_of(record_name), renames, error, limits);
  if (!text) return false;
  std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text->data()), text->size());
  return host::write_flushed_file({record_name}, bytes, error);
}

bool close_commit_record(const std::string& record_name, const std::vector<std::string>& folders,
                         std::string& error) {
  // One syncfs per file system: a board whose file areas each hold a DIR.BBS has a folder per
  // area, and an fsync of each would cost several times as much for the same guarantee.
  if (!host::flush_file_systems(folders, error)) return false;
  if (host::remove_file({record_name})) return true;
  error = "can't remove `" + record_name + "'";
  return false;
}

void finish_stopped_commit(RunState& state, const std::string& ctl_argument) {
  const std::string name = commit_record_name(ctl_argument);
  auto refuse = [&](const std::string& problem) {
    fatal(state.console,
          cformat("\nkelp: can't use `%s', left by a run that stopped: %s; no file was changed. "
                  "Remove it once you have looked at it.\n",
                  name.c_str(), problem.c_str()));
  };
  std::optional<host::HeldFolder> ctl_folder = host::HeldFolder::open(ctl_folder_of(name));
  if (!ctl_folder) return;
  const std::string record_name = last_name(name);
  const host::EntryType type = ctl_folder->type_of(record_name);
  if (type == host::EntryType::absent) return;
  if (type == host::EntryType::link) refuse("it is a symbolic link, which kelp does not follow");
  if (type != host::EntryType::regular) refuse("it is not a regular file");
  std::optional<std::vector<uint8_t>> bytes = ctl_folder->read_regular(record_name);
  if (!bytes)
    fatal(state.console,
          cformat("\nkelp: can't read `%s', left by a run that stopped; no file was changed.\n",
                  name.c_str()));
  CommitRecord record = parse_commit_record(
      std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
  if (!record.problem.empty()) refuse(record.problem);

  // Every place is checked before anything is done: a record is used whole or not at all.
  const std::string board = ctl_folder_of(ctl_argument);
  std::vector<ReachedRename> reached;
  std::vector<std::string> folders;
  for (size_t i = 0; i < record.renames.size(); ++i) {
    const RecordedRename& r = record.renames[i];
    host::ReachedPlace place = host::reach_place(board, r.place, r.device);
    if (!place.problem.empty()) refuse(cformat("line %zu names %s", i + 2, place.problem.c_str()));
    if (place.folder) folders.push_back(place.folder->path());
    reached.push_back({&r, std::move(place.folder), place.name});
  }
  struct ReachedLimits {
    const RecordedLimits* limits;
    std::optional<host::HeldFolder> folder;
    std::string name;
  };
  std::vector<ReachedLimits> reached_limits;
  for (size_t i = 0; i < record.limits.size(); ++i) {
    const RecordedLimits& l = record.limits[i];
    host::ReachedPlace place = host::reach_place(board, l.place, l.device);
    if (!place.problem.empty())
      refuse(cformat("line %zu names %s", record.renames.size() + i + 2, place.problem.c_str()));
    reached_limits.push_back({&l, std::move(place.folder), place.name});
  }
  std::vector<const ReachedRename*> left;
  for (const ReachedRename& r : reached)
    if (r.folder && r.folder->type_of(r.rename->temporary) == host::EntryType::regular)
      left.push_back(&r);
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
    for (const ReachedRename* r : left)
      removed += r->folder->remove_regular(r->rename->temporary) ? 1 : 0;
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
  for (const ReachedRename* r : left)
    if (!r->folder->rename(r->rename->temporary, r->name, error))
      fatal(state.console,
            cformat("\nkelp: can't put `%s' in place (%s); the run before this one is still "
                    "unfinished in `%s'.\n",
                    r->folder->path_of(r->name).c_str(), error.c_str(), name.c_str()));
  // The limits, merged into today's headers: a base that is gone, or whose data file is now a
  // link or no regular file, is left as it is.
  for (const ReachedLimits& l : reached_limits) {
    if (!l.folder || l.folder->type_of(l.name) != host::EntryType::regular) continue;
    const std::string data = l.folder->path_of(l.name);
    if (!update_plexa_header({data, data}, decode_record<PlexaBaseHeader>(l.limits->found),
                             decode_record<PlexaBaseHeader>(l.limits->wanted)))
      fatal(state.console,
            cformat("\nkelp: can't set the limits in `%s'; the run before this one is still "
                    "unfinished in `%s'.\n",
                    data.c_str(), name.c_str()));
  }
  if (!close_commit_record(name, folders, error))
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
