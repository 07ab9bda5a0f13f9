#pragma once
// The commit record: the list of renames that put a run's outputs in place, and of the message
// base headers whose limits it sets, written beside the control file (as
// <control file>.kelp-commit) and flushed before the first of them, and removed after the last
// once the folders are flushed. A run stopped in between (a kill, a power cut, a rename that
// failed) leaves it, and the next run finishes those renames and header writes before it does
// anything else, so that the board never keeps a mix of older and newer files or limits.
//
// The record is plain text, one line each, in the escaped fields of core/text_fields.h:
//   kelp commit record
//   rename <TAB> <target's place> <TAB> <temporary's name> <TAB> <device of their folder>
//   limits <TAB> <place of the .pxd> <TAB> <device of its folder> <TAB> <header found, hex>
//          <TAB> <header wanted, hex>
//   end <TAB> <number of rename lines>
// A place names the target below the control file's folder or a drive's root
// (host/kept_places.h), never by absolute host path; the temporary is a bare name beside it.
// A limits line holds the whole header as the run read it and as it wants it (lowercase hex,
// exactly the header's size each); the header is set after the renames by merging that change
// into the header on disk, which a second time changes nothing, so a finished record may be
// finished again.
// Every temporary is complete and flushed before the record is begun, so a record with its
// end line can always be finished. One that stops inside its lines was cut short as it was
// written, before any rename: its temporaries are removed, and every older file stays. A
// record that fails any other check (a place that leads out of the board or through a link,
// a folder on another device, a name that is not a temporary of its target, a line of any
// other form) is not used at all: the run stops and says what it found.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct RunState;

struct PendingRename {
  std::string temporary;  // host paths
  std::string target;
};

// A rename line as read back.
struct RecordedRename {
  std::string place;
  std::string temporary;  // the name beside the target
  uint64_t device = 0;
};

// A message base header whose limits the run sets (its data file's host path).
struct PendingLimits {
  std::string data_path;
  std::vector<uint8_t> found;
  std::vector<uint8_t> wanted;
};

// A limits line as read back.
struct RecordedLimits {
  std::string place;
  uint64_t device = 0;
  std::vector<uint8_t> found;
  std::vector<uint8_t> wanted;
};

struct CommitRecord {
  std::vector<RecordedRename> renames;
  std::vector<RecordedLimits> limits;
  bool complete = false;
  std::string problem;  // why the record is not used; empty when it may be
};

// The record's path as the control-file argument names it.
std::string commit_record_name(const std::string& ctl_argument);
// Nothing, with `error` saying why, when a target has no place in the board.
std::optional<std::string> format_commit_record(const std::string& ctl_folder,
                                                const std::vector<PendingRename>& renames,
                                                std::string& error,
                                                const std::vector<PendingLimits>& limits = {});
CommitRecord parse_commit_record(std::string_view text);

// Writes and flushes the record. False, with the reason, when it cannot (none is left then).
bool write_commit_record(const std::string& record_name, const std::vector<PendingRename>& renames,
                         const std::vector<PendingLimits>& limits, std::string& error);
// After the last rename: flushes the folders of the targets (with the file systems that hold
// them), then removes the record.
bool close_commit_record(const std::string& record_name, const std::vector<std::string>& folders,
                         std::string& error);

// A record left by a run that stopped: its renames finished and its limits set (or, when it is
// incomplete, its temporaries removed), with a note saying so. A --check run only tells what the next run will
// do. A rename that still fails, or a record that fails a check, ends the run with the record
// kept.
void finish_stopped_commit(RunState& state, const std::string& ctl_argument);
