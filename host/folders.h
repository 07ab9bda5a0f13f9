#pragma once
// Host folders that belong to kelp itself rather than to the board (the backup sets beside a
// control file): listed, made and removed by their host names, with no DOS lookup.
#include <optional>
#include <string>
#include <vector>

#include "host/host_path.h"

namespace host {

// The names in a folder, "." and ".." left out, sorted; nothing when it cannot be read.
std::optional<std::vector<std::string>> list_folder(const HostPath& folder);
// Removes an empty folder. Returns false when it cannot.
bool remove_folder(const HostPath& folder);
// The path made absolute against the current directory, so that it still names the same
// file when read back from another one.
HostPath absolute_path(const HostPath& path);

}  // namespace host
