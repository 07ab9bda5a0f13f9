// The manifest of a compile's outputs for the floor program.
#include "bench/output_manifest.h"

#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace bench {
namespace {

std::string bytes_of(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void put_little_endian(std::ofstream& out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

ManifestCount write_manifest(const fs::path& laid, const fs::path& compiled,
                             const fs::path& manifest) {
  ManifestCount count;
  std::ofstream out(manifest, std::ios::binary);
  // Pre-order: a folder comes before what it holds.
  for (const auto& e : fs::recursive_directory_iterator(compiled)) {
    const std::string rel = fs::relative(e.path(), compiled).string();
    if (rel == ".kelp.lock") continue;
    const fs::path before = laid / rel;
    if (e.is_directory()) {
      if (fs::is_directory(before)) continue;
      out.put('D');
      put_little_endian(out, rel.size(), 4);
      out << rel;
      ++count.folders;
    } else if (e.is_regular_file()) {
      std::string bytes = bytes_of(e.path());
      if (fs::is_regular_file(before) && bytes_of(before) == bytes) continue;
      out.put('F');
      put_little_endian(out, rel.size(), 4);
      out << rel;
      put_little_endian(out, bytes.size(), 8);
      out << bytes;
      ++count.files;
    }
  }
  return count;
}

}  // namespace bench
