// Notes that say what the host said when a file call failed.
#include "core/host_failure_notes.h"

#include <cstring>

#include "core/diagnostics.h"
#include "core/notes.h"
#include "core/run_state.h"
#include "host/folders.h"

namespace {

std::string host_path_of(const host::HostFailure& failure) {
  return host::absolute_path({failure.path.path}).path;
}

}  // namespace

std::string with_host_reason(std::string_view console_message, const host::HostFailure& failure) {
  return plain_text(console_message) + " (" + host_path_of(failure) + ": " +
         std::strerror(failure.error) + ")";
}

void note_host_failure(RunState& state, const host::HostFailure& failure) {
  const std::string host_path = host_path_of(failure);
  const std::string& shown = failure.path.shown.empty() ? failure.path.path : failure.path.shown;
  const char* reason = std::strerror(failure.error);
  note_once(state, "host failure " + host_path + "\t" + reason,
            cformat("%s is %s on the host: %s.", shown.c_str(), host_path.c_str(), reason));
}
