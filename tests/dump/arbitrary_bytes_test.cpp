// Whatever a file holds, the dumper either shows it or says what does not fit: string
// offsets outside their area, unterminated strings, absurd counts and damaged bytes included.
#include <gtest/gtest.h>

#include <random>

#include "compiled_board.h"
#include "dump/dump_output.h"
#include "dump/kelpdump.h"
#include "readers/read_file.h"
#include "dump_test_support.h"
#include "test_support.h"

using dump_test::dump_ok;
using dump_test::parse_json_documents;
using dump_test::shown;
using kelp_test::ScratchDir;

TEST(DumpArbitraryBytes, StringOffsetsOutsideTheirAreaAreShownAsSuch) {
  ScratchDir dir;
  PrmRecord r = init_prm_record();
  r.sys_path = 4;      // the heap's last byte, with no NUL after it
  r.misc_path = 9000;  // beyond the heap
  std::vector<uint8_t> file = encode_record(r);
  // The length is given because the text begins with a NUL and would otherwise end there. The five
  // bytes put a NUL at 0, ab at 1, a NUL at 3 and c at 4.
  for (char c : std::string("\0ab\0c", 5)) file.push_back(static_cast<uint8_t>(c));
  dir.write("odd.Prm", std::string(file.begin(), file.end()));
  DumpDoc doc = dump_ok("odd.Prm");
  EXPECT_EQ(shown(doc, "sys_path"), "\"c\" @4 (not terminated)");
  // The offset is shown even when no text can be, so the reader still sees what the record holds.
  EXPECT_EQ(shown(doc, "misc_path"), "(outside the 5-byte string area) @9000");
  EXPECT_EQ(shown(doc, "temp_path"), "\"\" @0");
  // The JSON gives null here, which keeps an offset that cannot be read apart from an empty
  // string.
  EXPECT_EQ(parse_json_documents(render_json(doc))[0]["record"]["misc_path"]["text"].type,
            dump_test::Json::Type::Null);
}

TEST(DumpArbitraryBytes, DamagedFilesOfEveryKindNeverBreakTheDumper) {
  dump_test::Board b;
  ASSERT_EQ(b.compiled.exit_code, 0) << b.compiled.output;
  // The fixed seed makes each run damage the files in the same way, so a failure can be repeated
  // by its file and round.
  std::mt19937 random(7);
  const char* files[] = {"board.Prm",        "Opus14.Prm",         "Opus17.Prm",
                         "Bbs/Area.Dat",     "Bbs/Area.Idx",       "Bbs/Area.NDX",
                         "Bbs/MSGALIAS.DAT", "Bbs/Menus/MAIN.MNU", "Bbs/COLOURS.DAT",
                         "Bbs/protocol.orv", "Bbs/SYSTEM12.BBS",   "Bbs/SYSTEM0c.DAT",
                         "Bbs/Msg/Chat.pxd"};
  for (const char* file : files) {
    const std::string original = b.dir.read(file);
    // The random positions below are taken modulo the size, so an empty file must stop the test
    // here.
    ASSERT_FALSE(original.empty()) << file;
    for (int round = 0; round < 100; ++round) {
      // Each round starts from the undamaged bytes, so damage does not pile up. One to eight
      // positions are overwritten, and every fourth round also cuts the file to some length from
      // zero to its full size.
      std::string bytes = original;
      for (int n = 1 + static_cast<int>(random() % 8); n > 0; --n)
        bytes[random() % bytes.size()] = static_cast<char>(random() & 0xFF);
      if (round % 4 == 0) bytes.resize(random() % (bytes.size() + 1));
      b.dir.write(file, bytes);
      // The two switches follow the round by 2 and by 3, so all four combinations occur within six
      // rounds.
      DumpResult r = dump_file(file, {}, round % 2 == 0, round % 3 == 0);
      // A refusal is a valid outcome as long as it comes with a message.
      if (!r.doc) {
        EXPECT_FALSE(r.error.empty()) << file;
        continue;
      }
      EXPECT_FALSE(render_text(*r.doc).empty());
      EXPECT_NO_THROW(parse_json_documents(render_json(*r.doc))) << file << " round " << round;
    }
  }
}
