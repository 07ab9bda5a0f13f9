// The floor of a first compile: the same tree of folders and files written with the fewest
// system calls and one flush, as no compiler could beat. It reads the tree from one manifest
// (written by kelp_bench from a compile's own output), then writes it below a folder:
//
//   kelp_floor MANIFEST ROOT [--in-place]
//
// Each folder is made with one mkdir; each file is written to a temporary beside it and
// renamed over its name (open, write, close, rename), or with --in-place opened under its
// own name (open, write, close). One syncfs of ROOT's file system ends the run.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The manifest: entries one after another, each a kind byte ('D' a folder, 'F' a file), a
// 4-byte little-endian path length, the path relative to ROOT and, for a file, an 8-byte
// little-endian size and its bytes.
struct Entry {
  char kind = 0;
  std::string_view path;
  std::string_view bytes;
};

uint64_t little_endian(const char* p, int n) {
  uint64_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(p[i]);
  return v;
}

bool read_manifest(const char* name, std::string& data) {
  int fd = ::open(name, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  if (::fstat(fd, &st) != 0) return false;
  data.resize(static_cast<size_t>(st.st_size));
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::read(fd, data.data() + done, data.size() - done);
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  ::close(fd);
  return true;
}

bool parse(const std::string& data, std::vector<Entry>& entries) {
  size_t at = 0;
  while (at < data.size()) {
    if (data.size() - at < 5) return false;
    Entry e;
    e.kind = data[at];
    size_t length = little_endian(&data[at + 1], 4);
    at += 5;
    if (data.size() - at < length) return false;
    e.path = std::string_view(data).substr(at, length);
    at += length;
    if (e.kind == 'F') {
      if (data.size() - at < 8) return false;
      size_t size = little_endian(&data[at], 8);
      at += 8;
      if (data.size() - at < size) return false;
      e.bytes = std::string_view(data).substr(at, size);
      at += size;
    } else if (e.kind != 'D') {
      return false;
    }
    entries.push_back(e);
  }
  return true;
}

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4 || (argc == 4 && std::strcmp(argv[3], "--in-place") != 0)) {
    std::fprintf(stderr, "usage: kelp_floor MANIFEST ROOT [--in-place]\n");
    return 2;
  }
  const bool in_place = argc == 4;
  std::string data;
  std::vector<Entry> entries;
  if (!read_manifest(argv[1], data) || !parse(data, entries)) {
    std::fprintf(stderr, "kelp_floor: cannot read the manifest %s\n", argv[1]);
    return 1;
  }
  const std::string root = std::string(argv[2]) + "/";
  std::string path, temp;
  for (const Entry& e : entries) {
    path.assign(root).append(e.path);
    if (e.kind == 'D') {
      if (::mkdir(path.c_str(), 0777) != 0 && errno != EEXIST) {
        std::perror(path.c_str());
        return 1;
      }
      continue;
    }
    const std::string& name = in_place ? path : temp.assign(path).append(".floor-tmp");
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    bool ok = fd >= 0 && write_all(fd, e.bytes);
    ok = fd >= 0 && ::close(fd) == 0 && ok;
    if (ok && !in_place) ok = ::rename(name.c_str(), path.c_str()) == 0;
    if (!ok) {
      std::perror(path.c_str());
      return 1;
    }
  }
  int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0 || ::syncfs(fd) != 0) {
    std::perror(root.c_str());
    return 1;
  }
  ::close(fd);
  return 0;
}
