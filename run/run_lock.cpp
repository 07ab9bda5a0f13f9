// The board's lock, taken before the control file is read and held until the run ends.
#include "run/run_lock.h"

#include <cstdlib>
#include <string>

#include "core/notes.h"
#include "core/run_state.h"
#include "core/text_ops.h"
#include "host/file_lock.h"

namespace {

host::HostPath lock_path(std::string_view ctl_host_path) {
  std::string ctl = host::resolve_host_path(ctl_host_path).path;
  // The slash is kept: a resolved path "boards/harbor" gives "boards/.kelp.lock", and one without
  // a slash gives the bare lock name, relative to the current directory.
  size_t slash = ctl.find_last_of('/');
  std::string dir = slash == std::string::npos ? std::string() : ctl.substr(0, slash + 1);
  std::string path = dir + std::string(RUN_LOCK_NAME);
  return host::HostPath{path, path};
}

double lock_timeout(RunState& state) {
  const char* setting = std::getenv("KELP_LOCK_TIMEOUT");
  if (setting == nullptr || *setting == '\0') return RUN_LOCK_TIMEOUT_DEFAULT;
  char* end = nullptr;
  double seconds = std::strtod(setting, &end);
  // The negated comparison also rejects NaN, which strtod accepts. Trailing text fails the first
  // test, so "30" passes and "30s" is fatal.
  if (*end != '\0' || !(seconds >= 0) || seconds > 1e9) {
    fatal(state, cformat("\n\aError!  KELP_LOCK_TIMEOUT is `%s', not a number of seconds.\n",
                         setting));
  }
  return seconds;
}

[[noreturn]] void fatal_busy(RunState& state, const host::HostPath& path) {
  fatal(state, cformat("\n\aError!  Another run of kelp is compiling this board (it holds `%s').\n",
                       path.shown.c_str()));
}

}  // namespace

void take_run_lock(RunState& state, std::string_view ctl_host_path) {
  const host::HostPath path = lock_path(ctl_host_path);
  // --check changes nothing on disk, the lock file included: without one, no run holds it.
  std::optional<host::FileLock> lock;
  try {
    lock = host::FileLock::open(path, !state.long_options.check);
  } catch (const host::NotALockFile& e) {
    fatal(state, cformat("\n\aError!  `%s' is %s, not kelp's lock file; remove it and run kelp "
                         "again.\n",
                         e.path.shown.c_str(), e.found.c_str()));
  }
  // Without the control file's folder there is no board: the reader says so.
  if (!lock) return;
  if (!lock->try_lock()) {
    if (state.long_options.check) fatal_busy(state, path);
    if (state.options.unattended) {
      double seconds = lock_timeout(state);
      note_once(state, "run-lock",
                cformat("another run of kelp is compiling this board; waiting at most %g "
                        "seconds for it to end.",
                        seconds));
      flush_standard_output();  // the note is on the console while the run waits
      if (!lock->lock_within(seconds)) fatal_busy(state, path);
    } else {
      note_once(state, "run-lock",
                "another run of kelp is compiling this board; waiting for it to end.");
      flush_standard_output();
      lock->lock();
    }
  }
  state.run_lock = std::move(lock);
}
