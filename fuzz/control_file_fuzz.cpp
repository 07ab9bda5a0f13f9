// Compiles arbitrary control files in-process with every output switched on: no input may
// crash the compiler or trip the sanitizers. Build with -DKELP_FUZZ=ON under clang.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "run/compiler.h"
#include "core/run_state.h"

namespace {

const std::filesystem::path& scratch() {
  static const std::filesystem::path dir = [] {
    auto p = std::filesystem::temp_directory_path() / ("kelp-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(p);
    std::filesystem::current_path(p);
    ::setenv("KELP_DRIVE_C", p.c_str(), 1);
    return p;
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto& dir = scratch();
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    std::filesystem::remove_all(entry.path());
  {
    std::ofstream out(dir / "board.Ctl", std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  RunState state;
  state.console.write = [](std::string_view) {};
  state.console.read_line = []() -> std::optional<std::string> { return std::nullopt; };
  try {
    run_kelp(state, {"board", "-x", "-u"});
  } catch (const FatalError&) {
  }
  return 0;
}
