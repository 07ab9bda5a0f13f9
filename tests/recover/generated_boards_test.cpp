// Generated boards back from their compiled files. ctest runs a fixed set of seeds in
// batches; by hand, KELP_TEST_SEED=N runs one board (and KELP_TEST_SEEDS=N the first N).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include "board_generator.h"
#include "test_support.h"

namespace {

constexpr uint32_t BATCHES = 10;
constexpr uint32_t BOARDS_PER_BATCH = 100;

std::optional<uint32_t> env_number(const char* name) {
  const char* v = std::getenv(name);
  if (v == nullptr || *v == '\0') return std::nullopt;
  return static_cast<uint32_t>(std::strtoul(v, nullptr, 10));
}

// Boards are made in memory where the host has a memory file system: on a disk, the files of
// a thousand boards take a minute to make and remove, in memory seconds.
class TempInMemory {
 public:
  TempInMemory() {
    if (::access("/dev/shm", W_OK) != 0) return;
    if (const char* old = std::getenv("TMPDIR")) old_ = old;
    ::setenv("TMPDIR", "/dev/shm", 1);
    set_ = true;
  }
  ~TempInMemory() {
    if (!set_) return;
    if (old_)
      ::setenv("TMPDIR", old_->c_str(), 1);
    else
      ::unsetenv("TMPDIR");
  }

 private:
  bool set_ = false;
  std::optional<std::string> old_;
};

void check_seed(uint32_t seed) {
  TempInMemory in_memory;
  kelp_test::ScratchDir scratch;
  recover_test::RoundTrip t =
      recover_test::round_trip(scratch.path(), recover_test::generate_board(seed), {"-x", "-u"});
  std::string failure = t.failure();
  if (failure.empty()) return;
  ADD_FAILURE() << "seed " << seed << " (rerun with KELP_TEST_SEED=" << seed
                << " build/kelp_tests --gtest_filter='GeneratedBoards*'):\n"
                << recover_test::generate_board(seed).at("board.ctl") << "\n"
                << failure;
}

class GeneratedBoards : public testing::TestWithParam<uint32_t> {};

TEST_P(GeneratedBoards, CompileBackIntoTheSameBoard) {
  if (std::optional<uint32_t> seed = env_number("KELP_TEST_SEED")) {
    if (GetParam() == 0) check_seed(*seed);
    return;
  }
  uint32_t count = env_number("KELP_TEST_SEEDS").value_or(BATCHES * BOARDS_PER_BATCH);
  for (uint32_t seed = GetParam() * BOARDS_PER_BATCH;
       seed < (GetParam() + 1) * BOARDS_PER_BATCH && seed < count && !HasFailure(); ++seed)
    check_seed(seed);
}

INSTANTIATE_TEST_SUITE_P(Seeds, GeneratedBoards, testing::Range(0u, BATCHES));

}  // namespace
