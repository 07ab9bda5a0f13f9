#pragma once
// The process's current directory, where relative paths and the drives without a mapping
// start.
#include <string>

namespace host {

// Makes a host folder the current directory; false when it cannot.
bool enter_directory(const std::string& path);

}  // namespace host
