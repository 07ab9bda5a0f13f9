// The example board's menus, Reader section and protocols, as the built program writes them.
#include <gtest/gtest.h>

#include "formats/menu_file.h"
#include "params/prm_test_support.h"
#include "formats/protocol_record.h"

using namespace kelp_test;

TEST(ExampleBoard, WritesItsMenusAndProtocols) {
  ScratchDir dir;
  std::filesystem::copy(std::filesystem::path(KELP_SOURCE_DIR) / "examples/board", dir.path(),
                        std::filesystem::copy_options::recursive);
  ProcessResult r = run_program(KELP_BINARY, {"board"});
  ASSERT_EQ(r.exit_code, 0) << r.output;

  for (const char* name : {"MAIN", "MESSAGE", "FILE", "CHANGE", "EDIT"}) {
    std::vector<uint8_t> menu = dir.read_bytes(std::string("Bbs/Menus/") + name + ".MNU");
    ASSERT_GT(menu.size(), MenuFileHeader::SIZE) << name;
    MenuFileHeader header = decode_record<MenuFileHeader>(menu);
    EXPECT_GT(header.option_count, 0) << name;
    EXPECT_GT(menu.size(), MenuFileHeader::SIZE + header.option_count * MenuOption::SIZE);
  }
  EXPECT_EQ(dir.read_bytes("Bbs/Menus/START.MNU"), dir.read_bytes("Bbs/Menus/MAIN.MNU"));

  std::vector<uint8_t> protocols = dir.read_bytes("Bbs/protocol.orv");
  ASSERT_EQ(protocols.size(), 2 * ProtocolRecord::SIZE);
  EXPECT_EQ(field_text(decode_record<ProtocolRecord>(protocols).proto_name), "Zmodem");
  std::vector<uint8_t> prm = dir.read_bytes("board.Prm");
  PrmRecord record = decode_record<PrmRecord>(prm);
  EXPECT_EQ(heap_string_at(prm, record.protocol_name[1]), "Kermit");
  EXPECT_EQ(heap_string_at(prm, record.reader_packet_name), "EXAMPLE");
}
