#include "test_support.h"

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "run/compiler.h"
#include "run/run_commit.h"

namespace kelp_test {

// The current directory and the environment belong to the process, so keep one ScratchDir alive at
// a time. The process id and counter keep names apart; a folder left by an earlier process with
// the same id is cleared first.
ScratchDir::ScratchDir() {
  static std::atomic<int> counter{0};
  path_ = std::filesystem::temp_directory_path() /
          ("kelp-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
  old_cwd_ = std::filesystem::current_path();
  std::filesystem::current_path(path_);
  ::setenv("KELP_DRIVE_C", path_.c_str(), 1);
}

namespace {

// With KELP_FUZZ_SEEDS=DIR, each control file a test wrote becomes a seed of the fuzzer's
// corpus in DIR: every output switch, the file as the main control file, and every other
// control file of the test as a named file of the board (see fuzz/control_file_fuzz.cpp).
void save_fuzz_seeds(const std::filesystem::path& root) {
  const char* seeds = std::getenv("KELP_FUZZ_SEEDS");
  if (seeds == nullptr || !std::filesystem::is_directory(root)) return;
  std::vector<std::pair<std::string, std::string>> ctl_files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
    std::string ext = e.path().extension().string();
    // Lower-casing lets Board.Ctl and board.ctl both match; the cast is needed because tolower is
    // undefined for negative values.
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::error_code ec;
    if (ext != ".ctl" || e.is_symlink(ec) || !e.is_regular_file(ec)) continue;
    std::ifstream in(e.path(), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    ctl_files.emplace_back(std::filesystem::relative(e.path(), root).string(), ss.str());
  }
  // Each file takes a turn as the main one, so a test with two control files gives two seeds.
  for (const auto& [main_name, main_text] : ctl_files) {
    std::string seed = "\x80" + main_text;
    for (const auto& [name, text] : ctl_files)
      if (name != main_name) seed += "\n%%% " + name + "\n" + text;
    // Naming the seed by its hash makes a repeated run overwrite the same file instead of adding
    // copies.
    std::hash<std::string> hash;
    std::ofstream(std::filesystem::path(seeds) / ("test-" + std::to_string(hash(seed))),
                  std::ios::binary)
        << seed;
  }
}

}  // namespace

// Seeds are collected while the files still exist, and the old directory is restored before the
// folder is deleted. The error code keeps a failed removal from throwing out of the destructor.
ScratchDir::~ScratchDir() {
  save_fuzz_seeds(path_);
  std::filesystem::current_path(old_cwd_);
  ::unsetenv("KELP_DRIVE_C");
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

void ScratchDir::write(const std::string& relative, const std::string& content) const {
  std::filesystem::path p = path_ / relative;
  std::filesystem::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary);
  out << content;
}

// A missing file reads as empty text; use exists() to tell the two apart.
std::string ScratchDir::read(const std::string& relative) const {
  std::ifstream in(path_ / relative, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::vector<uint8_t> ScratchDir::read_bytes(const std::string& relative) const {
  std::string s = read(relative);
  return std::vector<uint8_t>(s.begin(), s.end());
}

bool ScratchDir::exists(const std::string& relative) const {
  return std::filesystem::exists(path_ / relative);
}

// Both callbacks hold this object's address, so it must stay where it was built: a copy's console
// would still write to the original. When the answers run out, read_line reports end of input.
CapturedRun::CapturedRun() {
  state.console.write = [this](std::string_view text) { output.append(text); };
  state.console.read_line = [this]() -> std::optional<std::string> {
    if (answers.empty()) return std::nullopt;
    std::string a = answers.front();
    answers.pop_front();
    return a;
  };
}

void set_system_path(RunState& state, const std::string& path) {
  state.prm.sys_path = heap_add(state, path, false);
}

void commit_held(RunState& state) {
  state.long_options.keep_backups = 0;
  commit_run(state, "board");
}

int run_in_process(CapturedRun& run, const std::vector<std::string>& args) {
  try {
    return run_kelp(run.state, args);
  } catch (const FatalError&) {
    return 1;
  }
}

namespace {
// Inside single quotes the shell treats everything literally except the quote itself, so that one
// closes the text, adds an escaped quote and reopens: it's becomes 'it'\''s'.
std::string shell_quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) {
    if (c == '\'') {
      out += "'\\''";
    } else {
      out += c;
    }
  }
  return out + "'";
}
}  // namespace

ProcessResult run_program(const std::string& program, const std::vector<std::string>& args,
                          const std::string& input) {
  // popen gives one direction, used here for output, so the input comes from a file.
  std::string input_file = "/tmp/kelp-test-input-" + std::to_string(::getpid());
  {
    std::ofstream in(input_file, std::ios::binary);
    in << input;
  }
  std::string cmd = shell_quote(program);
  for (const std::string& a : args) cmd += " " + shell_quote(a);
  cmd += " <" + shell_quote(input_file) + " 2>&1";
  // -1 remains if the shell cannot be started, and is also returned when it did not exit normally.
  ProcessResult result{-1, {}};
  FILE* pipe = ::popen(cmd.c_str(), "r");
  if (pipe != nullptr) {
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
    int status = ::pclose(pipe);
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::remove(input_file.c_str());
  return result;
}

std::string host_note(const std::string& shown, const std::string& relative,
                      const std::string& reason) {
  return "\nNote: " + shown + " is " + (std::filesystem::current_path() / relative).string() +
         " on the host: " + reason + ".\n";
}

}  // namespace kelp_test
