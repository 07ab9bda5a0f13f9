#pragma once
// kelp's notes about how a board under DOS sees the names kelp creates and looks up: a name
// DOS cuts, a name DOS cannot name at all, a drive letter without a host folder, and a
// parameter file whose name DOS cannot open. Notes about a control-file line name that line
// and follow the system's messages of it.
#include <string_view>

#include "host/dos_names.h"
#include "host/host_path.h"

struct RunState;

// While it lives, what the host layer reports about the run's paths becomes notes.
class DosNameNotes {
 public:
  explicit DosNameNotes(RunState& state);

 private:
  host::NameReportScope scope_;
};

// When C: has no mapping and the system directory `sys_dir` (on C:) does not exist: which host
// folder was taken as C:.
void note_drive_c_taken(RunState& state, std::string_view sys_dir);

// When the parameter file's name (a host path) is not a valid DOS name.
void note_prm_file_name(RunState& state, const host::HostPath& prm_file);
