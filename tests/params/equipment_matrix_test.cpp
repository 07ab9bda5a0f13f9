// The Equipment and Matrix sections: statement text to record field, warnings, fatal cases.
#include <gtest/gtest.h>

#include "params/net_address.h"
#include "prm_test_support.h"

using namespace kelp_test;

namespace {

// The System block takes lines 1 to 4; the section line is 5 and a case starts on line 6.
std::string equipment_with(const std::string& lines) {
  // The empty System block is needed even though the cases do not test it: names in later sections
  // are completed with its path, and the line numbers in the expected messages count its four
  // lines.
  return system_with("") + section("equipment", lines);
}
std::string matrix_with(const std::string& lines) {
  return system_with("") + section("matrix", lines);
}

// The section's progress line is printed again after the warning, so it belongs to the expected
// text.
std::string unknown(const std::string& section_name, int line, const std::string& word) {
  return "\n\aUnknown statement in line " + std::to_string(line) + " of `Board.Ctl':  `" + word +
         "'?\nCompiling Section: " + section_name;
}

}  // namespace

// A case holds the statements, the numeric fields, the text fields and a piece of the output.
// Flags of 0x0200 are what an untouched record has, as the `app' case shows, so 0x0201 and 0x0220
// each stand for one added bit.
TEST(EquipmentSection, StatementsSetTheirFields) {
  const std::string bad_port =
      "\n\aInvalid COM port on line 7 of CTL file!\nCompiling Section: Equipment";
  const std::string bad_baud =
      "\n\aInvalid baud rate on line 6 of CTL file!\nCompiling Section: Equipment";
  // Handshaking lines add up: CTS is 2 and DSR is 4, together 6. Port and handshaking words are
  // taken in either case, but `critical' sets its bit only in lower case, so `no Critical' and `NO
  // CRITICAL' leave flags2 at 0.
  const FieldCase cases[] = {
      {"output Com1", {{"com_port", 0}}},
      {"output COM16", {{"com_port", 15}}},
      {"output com4\noutput Com17", {{"com_port", 0}}, {}, bad_port},
      {"output com4\noutput Com0", {{"com_port", 0}}, {}, bad_port},
      {"output com4\noutput Com", {{"com_port", 0}}, {}, bad_port},
      {"output com4\noutput com-2", {{"com_port", 0}}, {}, bad_port},
      {"output com3\noutput local", {{"com_port", 2}, {"flags", 0x0201}}},
      {"output Lpt1", {}, {}, unknown("Equipment", 6, "Lpt1")},
      {"baud maximum 2400", {{"top_baud", 2400}}},
      {"baud maximum 57600", {{"top_baud", 57600}}},
      {"baud maximum 9600\nbaud maximum fast", {{"top_baud", 1200}}, {},
       "\n\aInvalid baud rate on line 7 of CTL file!\nCompiling Section: Equipment"},
      {"baud maximum", {{"top_baud", 1200}}, {}, bad_baud},
      {"baud minimum 300", {{"top_baud", 1200}}, {}, unknown("Equipment", 6, "minimum")},
      {"mask carrier 128", {{"carrier_mask", 128}}},
      {"mask carrier 64", {{"carrier_mask", 64}}},
      // This warning has no leading newline and no progress line after it.
      {"mask carrier 0", {{"carrier_mask", 0x80}}, {},
       "\aInvalid carrier mask on line 6 of CTL file!\n\n\nWriting"},
      {"mask handshaking CTS\nmask handshaking dsr", {{"handshake_flags", 0x0006}}},
      {"mask handshaking xon", {{"handshake_flags", 0x0001}}},
      {"mask handshaking rts", {{"handshake_flags", 0}}, {}, unknown("Equipment", 6, "rts")},
      {"mask parity", {}, {}, unknown("Equipment", 6, "parity")},
      {"send break", {{"flags", 0x0220}}},
      {"send nothing", {}, {}, unknown("Equipment", 6, "nothing")},
      {"no critical", {{"flags2", 0x0040}}},
      {"no Critical\nNO CRITICAL\nno problem", {{"flags2", 0}}},
      {"app\napplication x", {{"flags", 0x0200}}},
      {"modem hayes", {}, {}, unknown("Equipment", 6, "modem")},
  };
  check_field_cases(equipment_with, cases);
}

// Blanks at the end of the line are cut, while those inside stay as typed, including the double
// blank and the one before the final bar.
TEST(EquipmentSection, ModemStringsKeepInnerBlanks) {
  const FieldCase cases[] = {
      {"init ATZ|   \nbusy ATH1|\nring RING\nanswer ATA|\nconnect CONNECT  ",
       {},
       {{"modem_init", "ATZ|"},
        {"modem_busy", "ATH1|"},
        {"modem_ring", "RING"},
        {"modem_answer", "ATA|"},
        {"modem_connect", "CONNECT"}}},
      {"init AT &F  S0=0 |", {}, {{"modem_init", "AT &F  S0=0 |"}}},
  };
  check_field_cases(equipment_with, cases);
}

// A part that is not given keeps what the address held before the call. A number without a slash
// after it is the node, so `3:712' sets node 712 and leaves the net at 0xFFFF. Text without digits
// counts as a given 0, as `fido' shows, and in `1/2:3' the 2 is lost and 3 becomes the net.
TEST(MatrixSection, NetAddressParts) {
  struct Case {
    const char* text;
    NetAddress expected;
  };
  const Case cases[] = {
      {"3:712/40", {3, 712, 40, 0}},      {"2:280/5.7", {2, 280, 5, 7}},
      {"712/40", {1, 712, 40, 0}},        {"40", {1, 0xFFFF, 40, 0}},
      {".3", {1, 0xFFFF, 0xFFFF, 3}},     {"3:712", {3, 0xFFFF, 712, 0}},
      {"3:712/40.", {3, 712, 40, 0}},     {"3:", {3, 0xFFFF, 0xFFFF, 0}},
      {"", {1, 0xFFFF, 0xFFFF, 0}},       {"1/2:3", {1, 3, 0xFFFF, 0}},
      {"fido", {1, 0xFFFF, 0, 0}},
  };
  for (const Case& c : cases) {
    // Starts from zone 1, net and node 0xFFFF and point 0, so a part left alone can be told from
    // one set to 0.
    NetAddress a{1, 0xFFFF, 0xFFFF, 0};
    parse_net_address(c.text, a);
    // Comparing the encoded bytes checks all four parts at once.
    EXPECT_EQ(encode_record(a), encode_record(c.expected)) << c.text;
  }
}

TEST(MatrixSection, AddressesFillInOrderUpToFifteen) {
  std::string lines;
  for (int i = 1; i <= 16; ++i) lines += "address 1:100/" + std::to_string(i) + "\n";
  ScratchDir dir;
  Compiled r = compile(matrix_with(lines));
  for (int i = 0; i < 15; ++i) {
    std::string e = "address[" + std::to_string(i) + "].";
    EXPECT_EQ(r.field(e + "zone"), 1);
    EXPECT_EQ(r.field(e + "net"), 100);
    EXPECT_EQ(r.field(e + "node"), i + 1);
  }
  EXPECT_NE(r.output.find("\n\aToo many network addresses on line 21 of CTL file!\nCompiling "
                          "Section: Matrix"),
            std::string::npos)
      << r.output;

  // Two addresses leave the other thirteen entries all zero; a second section goes on counting.
  Compiled two = compile(matrix_with("address 3:712/40.2") + section("matrix", "address 712/40"));
  // The second address names no zone and gets 1, not the 3 of the address before it. Unused
  // entries are zero and do not hold the 0xFFFF of a part that was not given.
  EXPECT_EQ(two.field("address[0].point"), 2);
  EXPECT_EQ(two.field("address[1].zone"), 1);
  EXPECT_EQ(two.field("address[1].node"), 40);
  EXPECT_EQ(two.field("address[2].zone"), 0);
  EXPECT_EQ(two.field("address[14].net"), 0);
}

// The after-exit codes are single bytes, so 300 is stored as 300 - 256 = 44. `fromfile' has one
// field for both ask and assume, whereas the other attributes have an entry in each table. `path
// outbound' and `after call exit' are unknown here although the System and Session sections accept
// them.
TEST(MatrixSection, StatementsSetTheirFields) {
  const FieldCase cases[] = {
      {"gate anything", {{"flags2", 0x0001}}},
      {"nodelist version 7", {{"nodelist_version", 7}}},
      {"nodelist version FD", {{"nodelist_version", 0x20}}},
      {"nodelist version 8", {{"nodelist_version", 6}}, {}, unknown("Matrix", 6, "8")},
      {"nodelist path x", {}, {}, unknown("Matrix", 6, "path")},
      {"after edit exit 11\nafter echomail exit 12\nafter local exit 300",
       {{"after_edit_exit", 11}, {"after_echomail_exit", 12}, {"after_local_exit", 44}}},
      {"after edit 11", {{"after_edit_exit", 0}}},
      {"after call exit 3", {}, {}, unknown("Matrix", 6, "call")},
      {"message show ctl_a to sysop", {{"ctla_priv", 10}}},
      {"message show seenby to normal\nmessage show private to worthy",
       {{"seenby_priv", 2}, {"private_msg_priv", 3}}},
      // The level is only read for a known kind.
      {"message show kludges to nobody", {{"ctla_priv", 11}}, {}, unknown("Matrix", 6, "kludges")},
      {"message send unlisted sysop 100", {{"unlisted_priv", 10}, {"unlisted_cost", 100}}},
      {"message send listed sysop 100", {{"unlisted_cost", 50}}, {}, unknown("Matrix", 6, "listed")},
      {"message edit ask crash normal", {{"msg_ask_priv[1]", 2}, {"msg_assume_priv[1]", 11}}},
      {"message edit assume updaterequest twit", {{"msg_assume_priv[15]", -2}}},
      {"message edit ask fromfile worthy", {{"msg_fromfile_priv", 3}}},
      {"message edit assume FromFile sysop", {{"msg_fromfile_priv", 10}}},
      {"message edit want crash normal", {}, {}, unknown("Matrix", 6, "want")},
      {"message delete x", {}, {}, unknown("Matrix", 6, "delete")},
      {"log echomail Echotoss.Log", {{"flags", 0x0240}}, {{"echotoss_file", "C:\\Bbs\\Echotoss.Log"}}},
      {"log netmail x", {{"flags", 0x0200}}, {}, unknown("Matrix", 6, "netmail")},
      {"fidouser Nodes\\FidoUser.Lst ", {}, {{"fidouser_file", "C:\\Bbs\\Nodes\\FidoUser.Lst"}}},
      {"path netinfo nodelist", {}, {{"net_info_path", "C:\\Bbs\\Nodelist\\"}}},
      {"path outbound x", {}, {}, unknown("Matrix", 6, "outbound")},
      {"app\napplication", {}},
      {"zone 2", {}, {}, unknown("Matrix", 6, "zone")},
  };
  check_field_cases(matrix_with, cases);
}

// These end the run with exit code 1 instead of a warning. The last two cases have no System
// section, and even a name with its own drive, `C:\Fidouser.Lst', is refused then.
TEST(MatrixSection, FatalCases) {
  const std::pair<std::string, std::string> cases[] = {
      {matrix_with("log echomail"),
       "\n\aError!  No EchoToss filename specified on line 6 of control file!\n"},
      {matrix_with("message edit ask urgent normal"),
       "\a\nInvalid attribute `urgent' on line 6 of CTL file!\n"},
      {matrix_with("message send unlisted boss 5"), "Invalid priv level `boss' on line 6"},
      {section("matrix", "log echomail Echotoss.Log"), "The `Path System' variable MUST be"},
      {section("matrix", "fidouser C:\\Fidouser.Lst"), "The `Path System' variable MUST be"},
  };
  // The messages are searched for as parts of the output, since the progress lines come before
  // them.
  for (const auto& [ctl, message] : cases) {
    ScratchDir dir;
    Compiled r = compile(ctl);
    EXPECT_EQ(r.exit_code, 1) << ctl;
    EXPECT_NE(r.output.find(message), std::string::npos) << r.output;
  }
}
