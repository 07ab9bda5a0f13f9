#pragma once
// Everything one run of the compiler knows, in one place, handed to every parser. There is no
// global state, so a test can run whole compiles side by side in one process. What only one
// section folder uses is that folder's own part, declared in its folder and held here through
// a pointer; run/run_state_parts.cpp, which knows every part, makes and ends them.
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/console.h"
#include "core/control_file_charset.h"
#include "core/cross_reference_facts.h"
#include "core/diagnostics.h"
#include "core/fatal.h"
#include "core/host_failure_notes.h"
#include "core/long_options.h"
#include "core/prm_heap.h"
#include "formats/prm_record.h"
#include "core/progress.h"
#include "core/run_options.h"
#include "core/run_outputs.h"
#include "core/stored_facts.h"
#include "core/verb_table.h"
#include "host/file_lock.h"

struct ControlFile;
// The folders' own parts.
struct AreaState;         // areas/area_state.h
struct MsgLayerSettings;  // msgbase/msg_layer_settings.h
struct OpusState;         // opus/opus_state.h
struct ParamsState;       // params/params_state.h
struct SectionsState;     // sections/sections_state.h

struct SectionsSeen {
  bool seen_system = false;
  bool seen_equipment = false;
  bool seen_matrix = false;
  bool seen_session = false;
  bool seen_language = false;
  bool seen_colours = false;
};

// A note kept until the control-file line it is about is done.
struct WaitingNote {
  std::string key;
  std::string text;
};

struct RunState {
  RunState();
  ~RunState();

  Console console;
  RunOptions options;
  LongOptions long_options;
  SectionsSeen seen;
  // Warnings printed so far in this run.
  int warning_count = 0;
  // The board's lock, held from before the control file is read to the end of the run.
  std::optional<host::FileLock> run_lock;
  // The keys of kelp's own notes printed so far (each is printed once a run).
  std::set<std::string, std::less<>> notes_given;
  std::vector<WaitingNote> waiting_notes;

  // The innermost control file being read: the number of its current line and its
  // proper-cased name, as every "line %d" message shows them.
  uint16_t ctl_line_number = 0;
  std::string ctl_file_name;
  // Control files being read: the main file and the includes it is inside.
  size_t ctl_files_open = 0;
  // The innermost control file being read, whose last line read kelp's notes name.
  const ControlFile* ctl_file = nullptr;
  // The compiler-style copies of warnings and errors, and the files and section they name.
  Diagnostics diagnostics;
  ProgressState progress;
  // How control files are taken: KELP_CHARSET.
  CtlCharset ctl_charset = CtlCharset::auto_detect;

  // The parameter record and its heap, which every section writes.
  PrmRecord prm = init_prm_record();
  PrmHeap heap;
  // The menu verbs, sorted by name at start-up.
  VerbTable verb_table = unsorted_verb_table();
  // Every output of the run, held for the one commit at its end.
  RunOutputs outputs;
  // The menus defined and named and the areas' paths and keys, for the cross-reference checks.
  CrossReferenceFacts cross_references;
  // What each area definition and option line stored, when the run keeps it.
  StoredFacts stored;

  std::unique_ptr<ParamsState> params;
  std::unique_ptr<SectionsState> sections;
  std::unique_ptr<AreaState> areas;
  std::unique_ptr<OpusState> opus;
  std::unique_ptr<MsgLayerSettings> msg_layer;
};

// Prints a warning and shows the progress line again below it; the run goes on. `diagnostic`
// is the text of its compiler-style copy when the message's own words are not enough.
inline void warn(RunState& state, std::string_view message, std::string_view diagnostic = {}) {
  ++state.warning_count;
  state.console.print(message);
  report_diagnostic(state, Severity::warning, message, diagnostic);
  reprint_progress(state.progress, state.console);
}

// Warns of an output that could not be made; the run goes on without it.
// Where the host gave a reason for the failure, a note after the message says it.
inline void warn_skipped_output(RunState& state, std::string_view message) {
  skip_output(state);
  std::optional<host::HostFailure> failure = host::take_failure();
  warn(state, message, failure ? with_host_reason(message, *failure) : std::string());
  if (failure) note_host_failure(state, *failure);
}

// A fatal error ends the run: its message is the last line but for kelp's notes on it.
[[noreturn]] inline void fatal(RunState& state, std::string_view message,
                               std::string_view diagnostic = {}) {
  std::optional<host::HostFailure> failure = host::take_failure();
  report_diagnostic(state, Severity::error, message,
                    failure && diagnostic.empty() ? with_host_reason(message, *failure)
                                                  : std::string(diagnostic));
  state.console.print(message);
  state.progress.ended = true;
  if (failure) note_host_failure(state, *failure);
  throw FatalError{};
}

inline int line_number(const RunState& state) {
  return static_cast<int>(state.ctl_line_number);
}
