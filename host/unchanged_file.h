#pragma once
// Whether a file on disk already holds given bytes, so that an output that has not changed
// is left as it stands.
#include <cstdint>
#include <span>
#include <string>

namespace host {

// True when `path` is an ordinary file (not a symlink) whose content is exactly `bytes`.
bool file_holds(const std::string& path, std::span<const uint8_t> bytes);

}  // namespace host
