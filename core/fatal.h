#pragma once
// A fatal error prints its message and unwinds the run to main, which ends it with exit
// code 1. Output files still being written are discarded on the way (see host/files.h).
#include <string_view>

#include "core/console.h"

struct FatalError {};

[[noreturn]] inline void fatal(const Console& console, std::string_view message) {
  console.print(message);
  throw FatalError{};
}
