// One run at a time on a board: a second run, started while another holds the lock beside
// the control file, waits for it with a note, or fails: at once with --check, and under -u once
// KELP_LOCK_TIMEOUT seconds are up.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <thread>

#include "run/run_lock.h"
#include "host/file_lock.h"
#include "test_support.h"

using namespace kelp_test;

namespace {

const std::string BUSY =
    "\n\aError!  Another run of kelp is compiling this board (it holds `Board/.kelp.lock').\n";

host::FileLock held_lock() {
  std::optional<host::FileLock> lock = host::FileLock::open({"Board/.kelp.lock", {}});
  EXPECT_TRUE(lock && lock->try_lock());
  return std::move(*lock);
}

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

}  // namespace

TEST(RunLock, SecondRunFailsWithCheckOrAfterTheTimeout) {
  ScratchDir dir;
  dir.write("Board/board.ctl", "");
  host::FileLock lock = held_lock();
  ::setenv("KELP_LOCK_TIMEOUT", "0.3", 1);
  struct Case {
    std::vector<std::string> args;
    std::string note;  // empty: fails at once
  };
  const Case cases[] = {
      {{"Board/board", "-p", "--check"}, ""},
      {{"Board/board", "-p", "-u"},
       "\nNote: another run of kelp is compiling this board; waiting at most 0.3 seconds for it "
       "to end.\n"},
      // A restore replaces the board's files too, and -u bounds its wait as a compile's.
      {{"Board/board", "-u", "--restore"},
       "\nNote: another run of kelp is compiling this board; waiting at most 0.3 seconds for it "
       "to end.\n"},
  };
  for (const Case& c : cases) {
    auto start = std::chrono::steady_clock::now();
    ProcessResult r = run_program(KELP_BINARY, c.args);
    double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(r.exit_code, 1) << r.output;
    EXPECT_TRUE(contains(r.output, c.note + BUSY)) << r.output;
    EXPECT_FALSE(contains(r.output, "Parsing")) << r.output;  // nothing read, nothing written
    EXPECT_EQ(waited >= 0.3, !c.note.empty()) << waited;
  }
  ::setenv("KELP_LOCK_TIMEOUT", "soon", 1);
  EXPECT_TRUE(contains(run_program(KELP_BINARY, {"Board/board", "-p", "-u"}).output,
                       "\n\aError!  KELP_LOCK_TIMEOUT is `soon', not a number of seconds.\n"));
  ::unsetenv("KELP_LOCK_TIMEOUT");
}

TEST(RunLock, SecondRunWaitsUntilTheFirstEnds) {
  ScratchDir dir;
  dir.write("Board/board.ctl", "");
  std::optional<host::FileLock> lock = held_lock();
  std::thread first_run_ends([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    lock.reset();
  });
  ProcessResult r = run_program(KELP_BINARY, {"Board/board", "-p"});
  first_run_ends.join();
  EXPECT_TRUE(contains(r.output, "\n\nDone!\n")) << r.output;
  EXPECT_TRUE(contains(r.output, "\nNote: another run of kelp is compiling this board; waiting "
                                 "for it to end.\n\nParsing `Board/Board.Ctl':"))
      << r.output;
  // The lock is free again once a run has ended: the next one takes it at once.
  r = run_program(KELP_BINARY, {"Board/board", "-p", "--check"});
  EXPECT_FALSE(contains(r.output, "Note:")) << r.output;
}
