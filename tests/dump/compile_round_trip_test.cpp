// Every file one compile writes, read back by the dumper: the compiler's writers and the
// dumper share each record's description, so named fields must come back as the control
// file gave them.
#include <gtest/gtest.h>

#include "compiled_board.h"
#include "dump/dump_output.h"
#include "dump_test_support.h"

using dump_test::Board;
using dump_test::dump_ok;
using dump_test::entries;
using dump_test::shown;

// Each expected value can be traced to a line of the control file text that Board builds, so a
// change to that text means changing the figures here too.
TEST(CompileRoundTrip, ParameterFilesShowWhatTheControlFileSet) {
  Board b;
  // Fatal on purpose: after a failed compile the lookups below would report one missing file after
  // another, while the compiler's output streamed here tells the cause.
  ASSERT_EQ(b.compiled.exit_code, 0) << b.compiled.output;

  DumpDoc prm = dump_ok("board.Prm");
  // The heap offset comes from the compile's own result, because it depends on which texts were
  // put on the heap before this one.
  EXPECT_EQ(shown(prm, "sys_path"),
            "\"C:\\Bbs\\\" @" + std::to_string(b.compiled.field("sys_path")));
  // The second address line is "2:250/1.7": zone 2, net 250, node 1, point 7, found at index 1.
  EXPECT_EQ(shown(prm, "address[1].point"), "7");
  EXPECT_EQ(shown(prm, "class_table[1].priv"), "sysop (10)");
  EXPECT_EQ(shown(prm, "class_table[1].call_time"), "90");
  // Two "define" lines, for normal and sysop, give two entries; the unused rest of the table is
  // left out by default.
  EXPECT_EQ(entries(prm, "class_table"), 2);
  EXPECT_EQ(find_field(prm, "protocol_name[0]")->text, "Zmodem");
  // The two "type" lines of the Zmodem section each set one bit, and 0x80 and 0x40 together make
  // 0xC0.
  EXPECT_EQ(shown(prm, "protocol_flags[0]"), "batch, errorlevel (0xC0)");

  // Both Opus files carry the same heap, so their heap fields read as the board's own.
  for (const char* name : {"Opus14.Prm", "Opus17.Prm"}) {
    DumpDoc opus = dump_ok(name);
    EXPECT_EQ(find_field(opus, "sys_path")->text, "C:\\Bbs\\") << name;
    // Compared with board.Prm instead of a fixed number, so that another text in the board does
    // not break the test.
    EXPECT_EQ(find_field(opus, "heap_size")->number, find_field(prm, "heap_size")->number) << name;
  }
  EXPECT_EQ(dump_ok("Opus14.Prm").kind, "opus14-prm");
  EXPECT_EQ(shown(dump_ok("Opus14.Prm"), "node_net[1].node"), "1");
  DumpDoc opus17 = dump_ok("Opus17.Prm");
  EXPECT_EQ(opus17.kind, "opus17-prm");
  EXPECT_EQ(shown(opus17, "address[1].net"), "250");
  // The same level that board.Prm stores as 10 is stored as 0xD0 here; the name agrees although
  // the two formats number their levels differently.
  EXPECT_EQ(shown(opus17, "class_table[1].priv"), "sysop (0xD0)");
  // Classes never defined are left out, as in the board's own file.
  EXPECT_EQ(entries(opus17, "class_table"), 2);
  // With the third argument true the undefined classes are kept, which brings index 11 within
  // reach.
  EXPECT_EQ(shown(dump_ok("Opus17.Prm", {}, true), "class_table[11].priv"), "disgrace (0x30)");
  EXPECT_EQ(shown(opus17, "seenby_priv"), "hidden (0xE0)");
}

TEST(CompileRoundTrip, AreaFilesShowTheirAreasByName) {
  Board b;
  ASSERT_EQ(b.compiled.exit_code, 0) << b.compiled.output;

  DumpDoc dat = dump_ok("Bbs/Area.Dat");
  EXPECT_EQ(dat.kind, "area-dat");
  ASSERT_EQ(entries(dat, "areas"), 2);
  // The areas are copied, not bound by reference into the vector, because the parsed vector is a
  // temporary that is gone after this statement.
  const dump_test::Json areas = dump_test::parse_json_documents(render_json(dat))[0]["areas"];
  // Records are 1120 bytes long, so the second one starts at 1 * 1120.
  EXPECT_EQ(areas[1]["file_offset"].number, 1120);
  EXPECT_EQ(areas[1]["name"].string, "CHAT");
  EXPECT_EQ(shown(dat, "areas[0].name"), "\"12\"");
  EXPECT_EQ(shown(dat, "areas[0].msg_path"), "\"C:\\Bbs\\Msg\\General\\\"");
  EXPECT_EQ(shown(dat, "areas[0].msg_priv"), "normal (2)");
  // "Access normal/1A" is split at the slash: the level goes to msg_priv and the keys to the lock.
  EXPECT_EQ(shown(dat, "areas[0].msg_lock"), "1A");
  EXPECT_EQ(shown(dat, "areas[0].origin_aka"), "1");
  EXPECT_EQ(shown(dat, "areas[1].file_offset"), "1120");
  EXPECT_EQ(shown(dat, "areas[1].msg_type"), "plexa (2)");
  EXPECT_EQ(shown(dat, "areas[1].class_attribs[0]"), "echomail (0x0020)");
  // Zero means that the table is there but empty; entries() would give -1 if the field did not
  // exist.
  EXPECT_EQ(entries(dat, "areas[1].msg_overrides"), 0);
  // The control file has a small "e", which comes back as a capital.
  EXPECT_EQ(shown(dat, "areas[0].msg_overrides[0].key"), "\"E\"");
  EXPECT_EQ(shown(dat, "areas[0].msg_overrides[0].lock"), "B");

  // Sorted: digits first. Each index entry names the area it points at.
  DumpDoc idx = dump_ok("Bbs/Area.Idx");
  EXPECT_EQ(idx.kind, "area-idx");
  EXPECT_EQ(shown(idx, "entries[0].name"), "\"12\"");
  EXPECT_EQ(shown(idx, "entries[1].name"), "\"CHAT\"");
  // 0x460 is 1120, the same offset that Area.Dat shows for its second record.
  EXPECT_EQ(shown(idx, "entries[1].record_offset"), "0x00000460");
  DumpDoc ndx = dump_ok("Bbs/Area.Ndx");
  EXPECT_EQ(shown(ndx, "entries[1].name"), "\"CHAT\"");

  DumpDoc alias = dump_ok("Bbs/MSGALIAS.DAT");
  EXPECT_EQ(alias.kind, "msgalias");
  // The alias file keeps the spelling of the control file, where the area data and both indexes
  // have CHAT in capitals.
  EXPECT_EQ(shown(alias, "names[1]"), "\"Chat\"");

  DumpDoc pxd = dump_ok("Bbs/Msg/Chat.pxd");
  EXPECT_EQ(pxd.kind, "plexa");
  EXPECT_EQ(shown(pxd, "base_name"), "\"C:\\Bbs\\Msg\\Chat\"");
  EXPECT_EQ(shown(pxd, "msg_limit"), "200");
  EXPECT_EQ(shown(pxd, "keep_days"), "30");

  // Both files belong to area 12: one name carries the number in decimal, the other in
  // hexadecimal, where 12 is 0c.
  DumpDoc bbs = dump_ok("Bbs/SYSTEM12.BBS");
  EXPECT_EQ(bbs.kind, "system-bbs");
  EXPECT_EQ(shown(bbs, "priv"), "normal (2)");
  // Of the lock 1A this format gives back the 1 alone, while Area.Dat shows both keys.
  EXPECT_EQ(shown(bbs, "keys"), "1");
  EXPECT_EQ(shown(bbs, "attribs"), "anonymous (0x0010)");
  DumpDoc sys = dump_ok("Bbs/SYSTEM0c.DAT");
  EXPECT_EQ(sys.kind, "system-dat");
  EXPECT_EQ(shown(sys, "msg_info"), "\"General talk\"");
  EXPECT_EQ(shown(sys, "msg_priv"), "normal (0x50)");
  EXPECT_EQ(shown(sys, "attribs"), "anonymous (0x0010)");
}

TEST(CompileRoundTrip, MenuColoursAndProtocolFiles) {
  Board b;
  ASSERT_EQ(b.compiled.exit_code, 0) << b.compiled.output;

  DumpDoc menu = dump_ok("Bbs/Menus/MAIN.MNU");
  EXPECT_EQ(menu.kind, "menu");
  // The title is the first text of the string area and follows that area's first byte, hence
  // offset 1.
  EXPECT_EQ(shown(menu, "title"), "\"Main menu\" @1");
  // The option line reads "nodsp local Goodbye Twit/2": the words before the command end up in
  // flags and area_types, and "Twit/2" is split into level -2 and lock 2.
  EXPECT_EQ(shown(menu, "options[0].command"), "goodbye (301)");
  EXPECT_EQ(shown(menu, "options[0].priv"), "twit (-2)");
  EXPECT_EQ(shown(menu, "options[0].lock"), "2");
  EXPECT_EQ(shown(menu, "options[0].flags"), "nodsp (0x0001)");
  EXPECT_EQ(shown(menu, "options[0].area_types"), "local (0x01)");
  EXPECT_EQ(find_field(menu, "options[0].description")->text, "Goodbye");
  EXPECT_EQ(find_field(menu, "options[0].second_text")->text, "G");
  // Three verbs share the number 202, so the dump cannot tell which one was written and names them
  // all.
  EXPECT_EQ(shown(menu, "options[1].command"), "xtern_dos/xtern_os2/xtern_shell (202)");
  EXPECT_EQ(find_field(menu, "options[1].argument")->text, "Door.Cmd");
  auto fields = [](const DumpDoc& doc) {  // the text output below its heading
    std::string text = render_text(doc);
    return text.substr(text.find('\n'));
  };
  // One menu section with two names writes two files; their headings carry the file name and are
  // cut off before the comparison.
  EXPECT_EQ(fields(dump_ok("Bbs/Menus/START.MNU")), fields(menu));

  const dump_test::Json menu_json = dump_test::parse_json_documents(render_json(menu))[0];
  EXPECT_EQ(menu_json["header"]["title"]["text"].string, "Main menu");
  EXPECT_EQ(menu_json["options"][1]["command"]["value"].number, 202);
  EXPECT_EQ(menu_json["options"][1]["command"]["verbs"][2].string, "xtern_shell");
  EXPECT_EQ(menu_json["options"][0]["lock"]["keys"].string, "2");

  DumpDoc colours = dump_ok("Bbs/COLOURS.DAT");
  EXPECT_EQ(colours.kind, "colours");
  // A colour byte holds the foreground in its low four bits, the background in the next three and
  // blink in the top one. 0x82 is thus green (2) on black (0) with blink, and 0x47 is grey (7) on
  // red (4).
  EXPECT_EQ(shown(colours, "file new"), "green on black, blink (0x82)");
  EXPECT_EQ(shown(colours, "popup lselect"), "grey on red (0x47)");
  const dump_test::Json file_new =
      dump_test::parse_json_documents(render_json(colours))[0]["colours"]["file new"];
  EXPECT_EQ(file_new["foreground"].string, "green");
  EXPECT_EQ(file_new["background"].string, "black");
  EXPECT_TRUE(file_new["blink"].boolean);

  DumpDoc protocols = dump_ok("Bbs/protocol.orv");
  EXPECT_EQ(protocols.kind, "protocol");
  // 0x000B is 8 + 2 + 1, three bits for three names. The parameter file keeps batch and errorlevel
  // as 0xC0, so the two formats use different bits.
  EXPECT_EQ(shown(protocols, "protocols[0].type_flags"), "defined, batch, errorlevel (0x000B)");
  EXPECT_EQ(shown(protocols, "protocols[0].proto_name"), "\"Zmodem\"");
  EXPECT_EQ(shown(protocols, "protocols[0].download_keyword"), "\"Sent\"");
}
