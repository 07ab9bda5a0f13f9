// The last failed file call of the thread's run, for the message that reports it.
#include "host/failures.h"

namespace host {
namespace {

// One run at a time on a thread, as the listings of host/dir_cache.h.
thread_local std::optional<HostFailure> last;

}  // namespace

void note_failure(const HostPath& path, int error) { last = HostFailure{path, error}; }

std::optional<HostFailure> take_failure() {
  std::optional<HostFailure> failure = std::move(last);
  last.reset();
  return failure;
}

void forget_failure() { last.reset(); }

}  // namespace host
