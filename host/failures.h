#pragma once
// The host's reason for the last file call of the run that failed (an open, a creation, a
// write, a rename, a flush, a folder made): kept by the host layer for the message that
// reports the failure, so that kelp can say why after it.
#include <optional>

#include "host/host_path.h"

namespace host {

struct HostFailure {
  HostPath path;  // the file the call was for (a temporary's target, not the temporary)
  int error = 0;  // errno
};

// Records a failed call; a later one replaces it.
void note_failure(const HostPath& path, int error);
// The failure recorded since the last take or forget, which it clears.
std::optional<HostFailure> take_failure();
// Clears it: what failed before is no part of what is reported next.
void forget_failure();

}  // namespace host
