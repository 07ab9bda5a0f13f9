// The parameter file as the writer leaves it, read back by field name.
#include <gtest/gtest.h>

#include "run/prm_writer.h"
#include "core/value_parsers.h"
#include "dump/dump_output.h"
#include "dump_test_support.h"
#include "test_support.h"

using dump_test::dump_ok;
using dump_test::entries;
using dump_test::shown;
using kelp_test::CapturedRun;
using kelp_test::ScratchDir;

namespace {

// A record with a little of everything, written by the compiler's own parameter file writer.
void write_sample_prm(RunState& s) {
  s.seen = {true, true, true, true, true, true};
  s.prm.sys_path = heap_add_text(s, "C:\\Bbs\\");
  // The literal is split because a hex escape takes in all hex digits that follow: unsplit, the B
  // of "Board" would become part of \x01.
  s.prm.system_name = heap_add_text(s,
                                    "Kelp \x01"
                                    "Board\xB0");
  s.prm.address[0] = {2, 250, 0, 0};
  s.prm.address[1] = {2, 250, 1, 7};
  // The entry is looked up by level instead of by index; the dump then shows it as class_table[0].
  s.prm.class_table[find_class_entry(s.prm, PRIV_NORMAL)].call_time = 30;
  s.prm.logon_priv = PRIV_SYSOP;
  s.prm.userlist_lowest_priv = 9;  // a level without a name
  s.prm.file_date_format = -1;
  // Added to the flags already set by default. 0x1000 has no name, so the dump must show it as a
  // bare bit.
  s.prm.flags |= 0x0004 | 0x1000;
  s.prm.protocol_name[0] = heap_add_text(s, "Zmodem");
  s.prm.protocol_flags[0] = 0xC0;
  // One bit per drive, A lowest: 0x1C has bits 2, 3 and 4 for C, D and E, and bit 1 of the fourth
  // byte is bit 25, Z.
  s.prm.save_dirs_drives = {0x1C, 0, 0, 0x02};  // C, D, E and Z
  write_prm_file(s, "board");
  kelp_test::commit_held(s);
}

}  // namespace

TEST(PrmDump, FieldsReadBackByName) {
  ScratchDir dir;
  CapturedRun run;
  write_sample_prm(run.state);
  DumpDoc doc = dump_ok("board.Prm");
  EXPECT_EQ(doc.kind, "prm");

  struct Case {
    const char* field;
    const char* text;
  };
  // The heap offsets follow from the texts with their closing NULs: sys_path at 1 takes 7 + 1
  // bytes, system_name at 9 takes 12 + 1, "Zmodem" at 22 takes 6 + 1, and the next text starts at
  // 29. The flags 0x1204 are the two bits set above and the default 0x0200.
  const Case cases[] = {
      {"record_id", "0x4F"},
      {"record_length", "795"},
      {"sys_path", "\"C:\\Bbs\\\" @1"},
      {"system_name", "\"Kelp \\x01Board\xE2\x96\x91\" @9"},  // 0xB0 is the light shade
      {"ipc_path", "\"\" @0"},
      {"logon_priv", "sysop (10)"},
      {"userlist_lowest_priv", "9"},
      {"userlist_highest_priv", "asstsysop (8)"},
      {"multitasker", "auto (255)"},
      {"file_date_format", "none (-1)"},
      {"flags", "snoop, file date automatic, bit 0x1000 (0x1204)"},
      {"flags2", "none (0x0000)"},
      {"address[1].node", "1"},
      {"address[1].point", "7"},
      {"class_table[0].priv", "normal (2)"},
      {"class_table[0].call_time", "30"},
      {"class_table[0].cume_time", "60"},
      {"protocol_name[0]", "\"Zmodem\" @22"},
      {"protocol_flags[0]", "batch, errorlevel (0xC0)"},
      {"area_change_keys", "\"[]?\" @29"},
      {"save_dirs_drives", "CDEZ (1C 00 00 02)"},
  };
  for (const Case& c : cases) EXPECT_EQ(shown(doc, c.field), c.text) << c.field;
  // text is the bare string, without the quotes and the offset that the shown form adds.
  EXPECT_EQ(find_field(doc, "sys_path")->text, "C:\\Bbs\\");
  EXPECT_EQ(find_field(doc, "heap_size")->number, static_cast<int64_t>(run.state.heap.heap_used));
}

// Without the all switch a table shows just its used entries, and reserved bytes have no field;
// with it the tables come back at full size.
TEST(PrmDump, UnusedTableEntriesAndReservedBytesOnlyWithAll) {
  ScratchDir dir;
  CapturedRun run;
  write_sample_prm(run.state);
  DumpDoc doc = dump_ok("board.Prm");
  EXPECT_EQ(entries(doc, "address"), 2);
  EXPECT_EQ(entries(doc, "class_table"), 1);
  EXPECT_EQ(entries(doc, "protocol_name"), 1);
  // An empty table is still found, so this is 0 and not -1.
  EXPECT_EQ(entries(doc, "lang_name"), 0);
  EXPECT_EQ(entries(doc, "msg_ask_priv"), 16);  // every level is meaningful, 0 included
  EXPECT_EQ(find_field(doc, "reserved_101"), nullptr);

  DumpDoc all = dump_ok("board.Prm", {}, true);
  EXPECT_EQ(entries(all, "address"), 15);
  EXPECT_EQ(entries(all, "class_table"), 12);
  // Class entries that were not defined carry default limits, so an unused entry need not be zero.
  EXPECT_EQ(shown(all, "class_table[11].file_limit"), "400");
  EXPECT_EQ(entries(all, "protocol_name"), 16);
  EXPECT_EQ(shown(all, "reserved_06b"), "00 00 00 00");
}

TEST(PrmDump, TextOutputIsOneFieldALineInRecordOrder) {
  ScratchDir dir;
  CapturedRun run;
  write_sample_prm(run.state);
  std::string text = render_text(dump_ok("board.Prm"));
  // The inner find stops at the end of the heading and the outer one at the end of the next line,
  // so exactly two lines are compared.
  EXPECT_EQ(text.substr(0, text.find('\n', text.find('\n') + 1) + 1),
            "board.Prm: parameter file\nrecord_id: 0x4F\n");
  // The leading newline ties each text to the start of a line, and the pairs also prove that the
  // fields are neighbours.
  for (const char* line : {"\naddress[0].zone: 2\naddress[0].net: 250\n",
                           "\nsys_path: \"C:\\Bbs\\\" @1\nmisc_path: \"\" @0\n", "\nheap_size: "})
    EXPECT_NE(text.find(line), std::string::npos) << line;
  EXPECT_LT(text.find("\nrecord_length:"), text.find("\ntask_number:"));
  // The heap size is not part of the record, so it comes after the record's fields.
  EXPECT_LT(text.find("\nprotocol_ctl_file:"), text.find("\nheap_size:"));
}
