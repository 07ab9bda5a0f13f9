// Runs the fuzz target over input files without libFuzzer, in any build: a report's input
// replayed under a debugger, and the check that every input leaves the sandbox as it found it.
//   control_file_replay [--check-sandbox] FILE_OR_FOLDER...
// With --check-sandbox, the sandbox (the target's current folder once it has run) is read
// whole after an empty board has run, and again after each input; any difference (a name, a
// file's bytes or a modification time, but for the text of the main control file, which is
// the last input's) is reported and ends the replay with exit code 1, as the next input would
// run over another board than the one it was found on; so does an input that runs 20 seconds
// or more.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <sys/stat.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace fs = std::filesystem;

namespace {

struct Entry {
  bool folder = false;
  std::string bytes;
  timespec time{};
};
using Tree = std::map<std::string, Entry>;

constexpr std::string_view MAIN_CONTROL_FILE = "board.ctl";

std::string read_all(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

Tree read_tree(const fs::path& root) {
  Tree tree;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, ec);
       it != fs::recursive_directory_iterator(); it.increment(ec)) {
    struct stat st;
    if (::lstat(it->path().c_str(), &st) != 0) continue;
    Entry& e = tree[it->path().lexically_relative(root).string()];
    e.folder = S_ISDIR(st.st_mode);
    e.time = st.st_mtim;
    if (!e.folder) e.bytes = read_all(it->path());
  }
  return tree;
}

// The first difference between two readings of the sandbox; empty when there is none.
std::string first_difference(const Tree& before, const Tree& after) {
  for (const auto& [name, e] : before) {
    auto found = after.find(name);
    if (found == after.end()) return "`" + name + "' is gone";
    const Entry& a = found->second;
    if (a.folder != e.folder) return "`" + name + "' is no longer a " + (e.folder ? "folder" : "file");
    // The main control file is each input's own: the target writes it whole for every input.
    if (name == MAIN_CONTROL_FILE) continue;
    if (a.bytes != e.bytes) return "`" + name + "' holds other bytes";
    if (a.time.tv_sec != e.time.tv_sec || a.time.tv_nsec != e.time.tv_nsec)
      return "`" + name + "' has another modification time";
  }
  for (const auto& [name, e] : after)
    if (!before.contains(name)) return "`" + name + "' was left behind";
  return {};
}

constexpr std::chrono::seconds MAX_INPUT_TIME{20};

int run_one(const std::string& bytes) {
  return LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace

int main(int argc, char** argv) {
  bool check = false;
  std::vector<fs::path> inputs;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--check-sandbox") {
      check = true;
      continue;
    }
    // Made absolute now: the target works in a folder of its own.
    fs::path path = fs::absolute(arg);
    if (fs::is_directory(path)) {
      std::vector<fs::path> files;
      for (const auto& e : fs::directory_iterator(path))
        if (e.is_regular_file()) files.push_back(e.path());
      std::sort(files.begin(), files.end());
      inputs.insert(inputs.end(), files.begin(), files.end());
    } else {
      inputs.push_back(path);
    }
  }
  if (inputs.empty()) {
    std::fprintf(stderr, "usage: control_file_replay [--check-sandbox] FILE_OR_FOLDER...\n");
    return 2;
  }
  run_one(std::string(1, '\0'));  // an empty board: the sandbox is made
  const fs::path sandbox = fs::current_path();
  const Tree made = check ? read_tree(sandbox) : Tree{};
  for (const fs::path& input : inputs) {
    auto start = std::chrono::steady_clock::now();
    run_one(read_all(input));
    if (!check) continue;
    // No input waits: a lock the sandbox holds is waited on for no time at all, so an input
    // that takes this long is one whose wait was not cut (the slowest compile is seconds).
    if (std::chrono::steady_clock::now() - start > MAX_INPUT_TIME) {
      std::fprintf(stderr, "control_file_replay: %s ran %lld seconds or more\n", input.c_str(),
                   static_cast<long long>(MAX_INPUT_TIME.count()));
      return 1;
    }
    std::string difference = first_difference(made, read_tree(sandbox));
    if (!difference.empty()) {
      std::fprintf(stderr, "control_file_replay: after %s: %s\n", input.c_str(), difference.c_str());
      return 1;
    }
  }
  std::printf("control_file_replay: %zu inputs%s\n", inputs.size(),
              check ? ", the sandbox put back after each" : "");
  return 0;
}
