#pragma once
// Reading, writing and listing through an open descriptor, for the host layer's own files: one
// loop each, whichever way the descriptor was opened.
#include <dirent.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace host {

// Writes every byte, going on after a signal; false on a fault.
bool write_all(int fd, const uint8_t* data, size_t size);
// Reads from the descriptor's position to its end, at most `limit` bytes; nothing on a fault.
// The descriptor stays open.
std::optional<std::vector<uint8_t>> read_all(int fd, size_t limit);
// The names an open listing holds, "." and ".." left out, sorted; the listing is closed.
std::vector<std::string> sorted_names(DIR* listing);

}  // namespace host
