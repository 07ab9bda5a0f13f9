// Protocol sections: the record's fields, the parameter-record entries, and the protocol
// control file they are appended to.
#include <gtest/gtest.h>

#include "core/text_ops.h"
#include "section_harness.h"
#include "sections/protocol_file.h"
#include "formats/protocol_record.h"
#include "sections/sections_state.h"

using kelp_test::SectionHarness;

namespace {

// Parses one protocol section at a time into the same state, so successive calls act like
// successive sections of one control file. The name is passed apart from the body, which starts on
// the line after it.
struct ProtocolHarness : SectionHarness {
  int protocol(const std::string& name, const std::string& text = "end\n") {
    return parse(parse_protocol_section, text, name);
  }
  // The file used as long as protocol_ctl_file names no other. A test that sets that field has to
  // read its own file instead.
  std::vector<uint8_t> file() { return dir.read_bytes("Bbs/protocol.orv"); }
  // Records have a fixed size and no header, so record n starts at n * 686.
  ProtocolRecord record(size_t number) {
    std::vector<uint8_t> bytes = file();
    EXPECT_GE(bytes.size(), (number + 1) * ProtocolRecord::SIZE);
    return decode_record<ProtocolRecord>(
        std::span(bytes).subspan(number * ProtocolRecord::SIZE, ProtocolRecord::SIZE));
  }
};

}  // namespace

// Quotes count only when the text starts with one. After that a doubled quote stands for one
// quote, the next single one ends the value, and a missing closing quote is accepted. In "a""" the
// middle pair gives a quote and the last one closes, leaving a".
TEST(ProtocolSection, QuoteRemoval) {
  struct Case {
    const char* rest;
    const char* value;
  };
  const Case cases[] = {
      {"\"Sent\"", "Sent"},
      {"\"say \"\"hi\"\" now\"", "say \"hi\" now"},
      {"\"Sent files", "Sent files"},
      {"Sent Files", "Sent Files"},
      {"\"Sent\" and more", "Sent"},
      {"\"\"", ""},
      {"\"", ""},
      {"\"a\"\"\"", "a\""},
      {"a\"b\"", "a\"b\""},
  };
  for (const Case& c : cases) EXPECT_EQ(remove_quotes(c.rest), c.value) << c.rest;
}

TEST(ProtocolSection, KeywordsFillTheRecord) {
  ProtocolHarness h;
  ASSERT_EQ(h.protocol("Zmodem",
                       "LogFile C:\\Dsz.Log extra\n"
                       "ControlFile Dsz.Ctl\n"
                       "DownloadCmd dsz port %d sz @%s  \n"
                       "UploadCmd dsz port %d rz\n"
                       "DownloadString \"Sent\"\n"
                       "UploadString  Got it\n"
                       "DownloadKeyword \"Z \"\"sent\"\"\" x\n"
                       "UploadKeyword Recd\n"
                       "FilenameWord 3\n"
                       "DescriptWord x\n"
                       "App ignored\n"
                       "application\n"
                       "type opus\n"
                       "end\n"),
            0);
  ProtocolRecord r = h.record(0);
  // 0x01 is set in every stored record and `type opus' adds 0x04.
  EXPECT_EQ(r.type_flags, 0x0005);
  EXPECT_EQ(field_text(r.proto_name), "Zmodem");
  // The log file takes one word, so `extra' is dropped, while the commands take the rest of the
  // line.
  EXPECT_EQ(field_text(r.proto_log_file), "C:\\Dsz.Log");
  EXPECT_EQ(field_text(r.control_file), "Dsz.Ctl");
  // Trailing blanks of a command are part of its value and must survive.
  EXPECT_EQ(field_text(r.download_cmd), "dsz port %d sz @%s  ");
  EXPECT_EQ(field_text(r.upload_cmd), "dsz port %d rz");
  // The strings keep their quotes as written; quote removal applies to the two keywords.
  EXPECT_EQ(field_text(r.download_string), "\"Sent\"");
  EXPECT_EQ(field_text(r.upload_string), "Got it");
  EXPECT_EQ(field_text(r.download_keyword), "Z \"sent\"");
  EXPECT_EQ(field_text(r.upload_keyword), "Recd");
  EXPECT_EQ(r.filename_word, 3);
  // A word number that is not numeric is stored as 0, without a message.
  EXPECT_EQ(r.descript_word, 0);
  EXPECT_EQ(h.state.prm.protocol_flags[0], 0);
  EXPECT_EQ(h.run.output, "");
}

// Each fixed field keeps its last byte for the terminating zero, so 40 bytes hold 39 characters
// and 120 hold 119. The body has no `end': running out of input closes the section too, and the
// record is still written.
TEST(ProtocolSection, TextFieldsAreCutToTheirWidth) {
  ProtocolHarness h;
  std::string name(45, 'n');
  ASSERT_EQ(
      h.protocol(name + "  ", "downloadcmd " + std::string(130, 'c') + "\n" + "downloadkeyword \"" +
                                  std::string(50, 'k') + "\"\n" + "logfile a\nlogfile b\n"),
      0);
  ProtocolRecord r = h.record(0);
  EXPECT_EQ(field_text(r.proto_name), std::string(39, 'n'));
  EXPECT_EQ(field_text(r.download_cmd), std::string(119, 'c'));
  EXPECT_EQ(field_text(r.download_keyword), std::string(39, 'k'));
  EXPECT_EQ(field_text(r.proto_log_file), "b");           // a later statement replaces the value
  EXPECT_EQ(h.heap(h.state.prm.protocol_name[0]), name);  // whole, trailing blanks cut
}

// In the record, batch adds 0x02, opus 0x04, errorlevel 0x08 and BI 0x10 to the constant 0x01. The
// parameter flags know two of these: batch is 0x80 and errorlevel 0x40. Batch with errorlevel
// therefore gives 0x0B and 0xC0. Repeating a type changes nothing, and case does not matter.
TEST(ProtocolSection, TypesSetTheRecordAndTheParameterFlags) {
  struct Case {
    const char* lines;
    uint16_t type_flags;
    uint8_t prm_flags;
  };
  const Case cases[] = {
      {"", 0x0001, 0},
      {"type batch\ntype errorlevel\n", 0x000B, 0xC0},
      {"type opus\n", 0x0005, 0},
      {"type BI\n", 0x0011, 0},
      {"Type Batch\ntype batch\n", 0x0003, 0x80},
  };
  // A new harness for each case keeps its protocol at number 0; a shared one would append records
  // and fill later flag entries.
  for (const Case& c : cases) {
    ProtocolHarness h;
    ASSERT_EQ(h.protocol("P", c.lines), 0);
    EXPECT_EQ(h.record(0).type_flags, c.type_flags) << c.lines;
    EXPECT_EQ(h.state.prm.protocol_flags[0], c.prm_flags) << c.lines;
    EXPECT_EQ(h.state.prm.protocol_aux[0], 0);
  }
  ProtocolHarness h;
  ASSERT_EQ(h.protocol("P", "type fast\nspeed 1\n"), 0);
  EXPECT_EQ(h.run.output,
            "\n\aUnknown statement in line 2 of `Test.Ctl':  `fast'?\n"
            "\n\aUnknown statement in line 3 of `Test.Ctl':  `speed'?\n");
}

TEST(ProtocolSection, TwoProtocolsByteForByte) {
  ProtocolHarness h;
  h.dir.write("Bbs/protocol.orv", std::string(2000, 'x'));  // an older file is replaced
  ASSERT_EQ(h.protocol("Zmodem", "type batch\nend\n"), 0);
  ASSERT_EQ(h.protocol("Ymodem", "logfile Y.Log\nend\n"), 0);
  std::vector<uint8_t> expected(2 * ProtocolRecord::SIZE, 0);
  expected[0] = 0x03;
  std::string_view z = "Zmodem";
  std::copy(z.begin(), z.end(), expected.begin() + 2);
  expected[686] = 0x01;
  std::string_view y = "Ymodem";
  std::copy(y.begin(), y.end(), expected.begin() + 686 + 2);
  std::string_view log = "Y.Log";
  std::copy(log.begin(), log.end(), expected.begin() + 686 + 0x2A);
  EXPECT_EQ(h.file(), expected);
  EXPECT_EQ(h.state.sections->protocol_count, 2);
  EXPECT_EQ(h.heap(h.state.prm.protocol_name[0]), "Zmodem");
  EXPECT_EQ(h.heap(h.state.prm.protocol_name[1]), "Ymodem");
  EXPECT_EQ(h.state.prm.protocol_flags[0], 0x80);
}

TEST(ProtocolSection, UnnamedOrWithoutPrmNothingIsStored) {
  ProtocolHarness h;
  h.dir.write("Bbs/protocol.orv", "old");
  ASSERT_EQ(h.protocol("", "type batch\nbogus\nend\n"), 0);
  EXPECT_EQ(h.dir.read("Bbs/protocol.orv"), "old");
  EXPECT_EQ(h.state.sections->protocol_count, 0);
  EXPECT_NE(h.run.output.find("`bogus'"), std::string::npos);  // still parsed

  h.state.options.make_prm = false;
  ASSERT_EQ(h.protocol("Zmodem"), 0);
  EXPECT_EQ(h.dir.read("Bbs/protocol.orv"), "old");
  EXPECT_EQ(h.state.prm.protocol_name[0], 0);

  h.state.options.make_prm = true;
  ASSERT_EQ(h.protocol("Ymodem"), 0);  // the first stored protocol is number 0
  EXPECT_EQ(field_text(h.record(0).proto_name), "Ymodem");
  EXPECT_EQ(h.file().size(), ProtocolRecord::SIZE);
}

TEST(ProtocolSection, SixteenAreStoredTheSeventeenthIsFatal) {
  ProtocolHarness h;
  // The table has 16 slots, P0 to P15.
  for (int i = 0; i < 16; ++i) ASSERT_EQ(h.protocol("P" + std::to_string(i)), 0);
  EXPECT_EQ(h.file().size(), 16 * ProtocolRecord::SIZE);
  EXPECT_EQ(h.heap(h.state.prm.protocol_name[15]), "P15");
  // The limit is checked after the body has been read, so the error names the line after `end':
  // the type line is 41, `end' is 42, and the message says 43.
  h.state.ctl_line_number = 40;
  ASSERT_EQ(h.protocol("P16", "type bi\nend\n"), 1);
  EXPECT_EQ(h.run.output, "\n\aError!  Too many external protocols, line 43.\n");
  EXPECT_EQ(h.file().size(), 16 * ProtocolRecord::SIZE);  // the records before it stay
  ASSERT_EQ(h.protocol(""), 0);                           // an unnamed one is never counted
}

TEST(ProtocolSection, FileNameIsDecidedAtEachSectionsEnd) {
  ProtocolHarness h;
  h.dir.write("Other.Ctl", "abc");
  ASSERT_EQ(h.protocol("First"), 0);
  // The leading backslash roots the name at the drive, so the file lands in the scratch folder
  // itself and not under Bbs.
  h.state.prm.protocol_ctl_file = heap_add_file(h.state, "\\Other.Ctl");
  ASSERT_EQ(h.protocol("Second"), 0);
  // The first protocol stays where it was written; changing the name later does not move it.
  EXPECT_EQ(h.file().size(), ProtocolRecord::SIZE);
  // The file named later starts afresh with the first record of this run that goes into it;
  // what an older compile left there is gone, and a further protocol is appended.
  std::vector<uint8_t> other = h.dir.read_bytes("Other.Ctl");
  ASSERT_EQ(other.size(), ProtocolRecord::SIZE);
  EXPECT_EQ(field_text(decode_record<ProtocolRecord>(other).proto_name), "Second");
  ASSERT_EQ(h.protocol("Third"), 0);
  other = h.dir.read_bytes("Other.Ctl");
  ASSERT_EQ(other.size(), 2 * ProtocolRecord::SIZE);
  EXPECT_EQ(
      field_text(
          decode_record<ProtocolRecord>(std::span(other).subspan(ProtocolRecord::SIZE)).proto_name),
      "Third");
  EXPECT_EQ(h.file().size(), ProtocolRecord::SIZE);
}

TEST(ProtocolSection, FileThatCannotBeOpenedIsFatal) {
  ProtocolHarness h;
  h.state.prm.protocol_ctl_file = heap_add_file(h.state, "Missing\\Proto.Ctl");
  ASSERT_EQ(h.protocol("Zmodem"), 1);
  EXPECT_EQ(h.run.output, "\n\aCan't open C:\\Bbs\\Missing\\Proto.Ctl!\n" +
                              kelp_test::host_note("C:\\Bbs\\Missing\\Proto.Ctl",
                                                   "Bbs/Missing/Proto.Ctl"));
  EXPECT_EQ(h.state.sections->protocol_count, 1);
}
