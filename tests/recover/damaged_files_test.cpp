// Whatever the board's files hold, the control file comes back or the reason why not: text
// offsets outside the heap, unterminated texts, absurd counts and damaged bytes included.
#include <gtest/gtest.h>

#include <random>

#include "../dump/compiled_board.h"
#include "dump/ctl_recover.h"

TEST(DamagedBoardFiles, NeverBreakTheRecovery) {
  dump_test::Board b;
  ASSERT_EQ(b.compiled.exit_code, 0) << b.compiled.output;
  std::mt19937 random(11);
  for (const char* file :
       {"board.Prm", "Opus14.Prm", "Bbs/Area.Dat", "Bbs/Area.Idx", "Bbs/MSGALIAS.DAT",
        "Bbs/Menus/MAIN.MNU", "Bbs/COLOURS.DAT", "Bbs/protocol.orv"}) {
    const std::string original = b.dir.read(file);
    for (int round = 0; round < 60; ++round) {
      std::string bytes = original;
      for (int n = 1 + static_cast<int>(random() % 8); n > 0; --n)
        bytes[random() % bytes.size()] = static_cast<char>(random() & 0xFF);
      if (round % 5 == 0) bytes.resize(random() % (bytes.size() + 1));
      b.dir.write(file, bytes);
      std::string error;
      std::optional<RecoveredControlFile> ctl = recover_control_file("board.Prm", error);
      if (!ctl) {
        EXPECT_EQ(error.rfind("kelpdump: board.Prm: ", 0), 0u) << error;
        continue;
      }
      // Every line is a section line, a statement, a comment or blank: none is too long for
      // the reader, and none holds a byte that would end or split it.
      std::string text = ctl->whole();
      size_t start = 0;
      for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        std::string_view line(text.data() + start, end - start);
        EXPECT_LT(line.size(), 254u) << file << " round " << round;
        EXPECT_EQ(line.find_first_of(std::string_view("\r\x1A\0", 3)), std::string_view::npos)
            << file << " round " << round << ": " << line;
      }
    }
    b.dir.write(file, original);
  }
}
