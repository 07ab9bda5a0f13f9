#pragma once
// What a compile added to a board's folder, as the floor program (bench/floor) reads it: the
// folders it made and the files it wrote, in the order a writer must make them.
#include <cstddef>
#include <filesystem>

namespace bench {

struct ManifestCount {
  size_t folders = 0;
  size_t files = 0;
};

// Writes into `manifest` every folder and file below `compiled` that `laid` (the board before
// the compile) does not hold as it is; kelp's lock file is its own, not an output.
ManifestCount write_manifest(const std::filesystem::path& laid,
                             const std::filesystem::path& compiled,
                             const std::filesystem::path& manifest);

}  // namespace bench
