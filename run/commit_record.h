#pragma once
// The commit record: the list of renames that put a run's outputs in place, written beside the
// control file (as <control file>.kelp-commit) and flushed before the first of them, and
// removed after the last once the folders are flushed. A run stopped in between (a kill, a
// power cut, a rename that failed) leaves it, and the next run finishes those renames before
// it does anything else, so that the board never keeps a mix of older and newer files.
//
// The record is plain text, one line each:
//   kelp commit record
//   rename <TAB> <temporary> <TAB> <target>      (absolute host paths, one line per output)
//   end <TAB> <number of rename lines>
// Fields escape %, tab and newline as %25, %09 and %0A. Every temporary is complete and
// flushed before the record is begun, so a record with its end line can always be finished.
// One without it (or with a line of any other form) was cut short as it was written, before
// any rename: its temporaries are removed, and every older file stays.
#include <string>
#include <string_view>
#include <vector>

struct RunState;

struct PendingRename {
  std::string temporary;
  std::string target;
};

struct CommitRecord {
  std::vector<PendingRename> renames;
  bool complete = false;
};

// The record's path as the control-file argument names it.
std::string commit_record_name(const std::string& ctl_argument);
std::string format_commit_record(const std::vector<PendingRename>& renames);
// A rename line naming anything but a temporary beside its own target counts as damage.
CommitRecord parse_commit_record(std::string_view text);

// Writes and flushes the record. False, with the reason, when it cannot (none is left then).
bool write_commit_record(const std::string& record_name, const std::vector<PendingRename>& renames,
                         std::string& error);
// After the last rename: flushes the folders of the targets (with the file systems that hold
// them), then removes the record.
bool close_commit_record(const std::string& record_name, const std::vector<PendingRename>& renames,
                         std::string& error);

// A record left by a run that stopped: its renames finished (or, when it is incomplete, its
// temporaries removed), with a note saying so. A --check run only tells what the next run will
// do. A rename that still fails ends the run with the record kept.
void finish_stopped_commit(RunState& state, const std::string& ctl_argument);
