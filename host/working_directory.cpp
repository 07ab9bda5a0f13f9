// Changing the process's current directory (the language server enters its client's folder).
#include "host/working_directory.h"

#include <unistd.h>

namespace host {

bool enter_directory(const std::string& path) { return ::chdir(path.c_str()) == 0; }

}  // namespace host
