#pragma once
// The outputs of a run, held from the moment each is complete to the end of the run, where
// they are committed together (run/run_commit.h): a fatal error anywhere leaves every
// older file as it was, and no file is replaced more than once in a run. What a --check run
// would create besides is kept here too.
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "host/files.h"

struct RunState;

struct HeldOutput {
  // The name as the compiler built it (a DOS path; the parameter file's as given).
  std::string shown_name;
  host::OutputFile file;
  // Printed when the file cannot be written at the end of the run. A fatal one ends the run
  // with every older file in place; any other is a warning, and only this output is skipped.
  std::string failure_message;
  bool fatal = true;
  // The host path of another output whose modification time this one takes once both are in
  // place (the copies of a menu file).
  std::optional<std::string> time_from;
};

// The header of a message base that is there, as the run changes it (its purge limits and its
// name): set in the commit with the files, kept in the backup set. The bytes are the whole
// header as found and as the run would leave it; only the fields that differ are written,
// merged into the header on disk then.
struct HeldBaseHeader {
  std::string shown_name;  // the base as the area names it (C:\Bbs\Msg\Prog)
  std::string data_path;   // the host path of its data file
  std::vector<uint8_t> found;
  std::vector<uint8_t> wanted;
};

struct RunOutputs {
  // A deque: an output held stays where it is, and the list grows without being copied.
  std::deque<HeldOutput> held;
  // Where in `held` the output for a host file is, by its target without regard to case (the
  // key is a view of the held output's own target): a file is held once whatever the letter
  // case it is named in.
  std::unordered_map<std::string_view, size_t, host::IgnoringCaseHash, host::IgnoringCaseEqual>
      held_at;
  // The bases whose headers the run changes, each once.
  std::vector<HeldBaseHeader> base_headers;
  // What a --check run found it would create (DOS paths as printed).
  std::vector<std::string> planned_dirs;
  // The same folders as DOS compares them (host::name_key, no trailing separator), and as
  // the host paths they resolve to (likewise): each is resolved once, when it is planned.
  std::unordered_set<std::string> planned_dir_keys;
  std::unordered_set<std::string> planned_host_dirs;
  std::vector<std::string> planned_bases;
  // The message bases this run made (DOS paths): their file systems are flushed with the
  // outputs at the end of the run.
  std::vector<std::string> made_bases;
  // What the run made while it read the control file (host paths, in the order made): new
  // folders, and the files of new message bases and new markers. A run that fails before it
  // replaces a file removes them again, so that it leaves nothing new behind.
  std::vector<std::string> made_folders;
  std::vector<std::string> made_files;
  // Set once the commit record is written: from then on the next run finishes this one, and
  // what it made stays for that.
  bool replacing = false;
  // An output the run was asked for and could not write: the run ends with exit code 1.
  bool skipped = false;
  // Whether the commit ends the run (a compile; a test may commit section by section and hold
  // more): then each output lets go of its bytes once its temporary holds them or the file on
  // disk is found to hold them already, and the commit's own lists take their room rather
  // than coming on top of every output.
  bool last_commit = false;
};

// Starts an output of the run. With --check it is only planned: nothing is made on the disk,
// and a folder the run would make counts as there.
std::optional<host::OutputFile> create_output(const RunState& state, const host::HostPath& target);
// Holds a complete output for the end of the run; an earlier version of the same file held
// in this run gives way to it.
void hold_output(RunState& state, HeldOutput output);
// The output held for a host file in this run, or nullptr.
HeldOutput* held_output(RunState& state, const std::string& host_path);
// Lets go of what the run held for a host file (an output that cannot be written this time
// leaves the older file in place, not a version of it from earlier in the run).
void drop_held_output(RunState& state, const std::string& host_path);
// Holds a change to a base's header for the end of the run; a later change of the same base in
// this run replaces it.
void hold_base_header(RunState& state, HeldBaseHeader header);
// Records that an output asked for was not written.
void skip_output(RunState& state);

// With --check: a directory (or a *.MSG area, which is one) that a run would create, and
// whether one is known so.
void plan_dir(RunState& state, std::string_view dos_path);
bool dir_planned(const RunState& state, std::string_view dos_path);
