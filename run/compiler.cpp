// One run of the program: the scope of its directory listings, DOS-name notes and lock, and
// the end of a run that failed.
#include "run/compiler.h"

#include <cstring>

#include "core/dos_name_notes.h"
#include "core/notes.h"
#include "core/run_state.h"
#include "host/dir_cache.h"
#include "host/failures.h"
#include "host/files.h"
#include "run/made_this_run.h"
#include "run/program_modes.h"

int run_kelp(RunState& state, const std::vector<std::string>& args) {
  // Each directory is read once a run; the run's own changes keep the listings true.
  host::DirCacheScope dir_cache;
  DosNameNotes notes(state);
  // The board's lock is the run's: it goes when the run ends, however it ends.
  struct LockRelease {
    RunState& state;
    ~LockRelease() { state.run_lock.reset(); }
  } lock_release{state};
  try {
    try {
      return run_program(state, args);
    } catch (const host::FileError& e) {
      // A fault of the disk or the host where the system has no message of its own: the file
      // as the control file names it, and the host's words for what went wrong.
      const std::string& name = e.path.shown.empty() ? e.path.path : e.path.shown;
      host::forget_failure();  // the message gives the reason itself
      fatal(state, cformat("\n\aError!  Can't access `%s': %s.\n", name.c_str(),
                           std::strerror(e.error)));
    }
  } catch (const FatalError&) {
    // A fatal error ends its line too: what kelp noted about that line follows its message, and
    // nothing else does.
    state.progress.ended = true;
    print_waiting_notes(state);
    remove_what_the_run_made(state);
    throw;
  }
}
