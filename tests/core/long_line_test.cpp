// A control file of one enormous physical line: the reader cuts it into pieces of at most 254
// characters in time proportional to its length, holding the file about once in memory.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <fstream>

#include "core/control_file_reader.h"
#include "test_support.h"

using namespace kelp_test;

TEST(LongLine, PiecesEndAtTheNewlineOrAfter254Characters) {
  ControlFile file{std::string(300, 'a') + "\nb\n" + std::string(254, 'c') + "\n", 0};
  std::vector<size_t> sizes;
  for (std::string line; file.read_line(line);) sizes.push_back(line.size());
  EXPECT_EQ(sizes, (std::vector<size_t>{254, 47, 2, 254, 1}));
}

// 100 MB of one line, read by the built program: a reader that searched the rest of the line
// again for every piece would take minutes here.
TEST(LongLine, HundredMegabyteLineInUnderASecondAndTheFileHeldOnce) {
  ScratchDir dir;
  constexpr size_t SIZE = 100'000'000;
  {
    std::string line = "% a comment, then blanks\n";
    line.insert(1, SIZE - line.size(), ' ');
    std::ofstream(dir.path() / "board.ctl", std::ios::binary) << line;
  }
  ProcessResult r = run_program(KELP_BINARY, {"board", "-p"});
  EXPECT_NE(r.output.find("Parsing `Board.Ctl':"), std::string::npos) << r.output;
  // The processor time of the run (wall time would count the other tests running beside it).
  struct rusage usage;
  ASSERT_EQ(::getrusage(RUSAGE_CHILDREN, &usage), 0);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  EXPECT_LT(seconds(usage.ru_utime) + seconds(usage.ru_stime), 1.0);
  EXPECT_LT(static_cast<size_t>(usage.ru_maxrss) * 1024, 2 * SIZE + 20'000'000);
}
