// The Area section: statements into record fields and attribute bits, class prefixes, names,
// repeated areas, overrides, origins, and the checks that end a run.
#include <gtest/gtest.h>

#include <functional>

#include "area_fixture.h"
#include "areas/area_state.h"

using kelp_test::AreaRun;

namespace {

std::string area(const std::string& name, const std::string& body) {
  return "Area " + name + "\n" + body + "End\n";
}

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

}  // namespace

// Each body is compiled alone as area X. If the run did not leave exactly one record, only_record
// gives a default one, and the field checks then fail.
TEST(AreaSection, StatementsFillTheirFields) {
  struct Case {
    std::string body;
    std::function<void(const AreaRecord&)> check;
  };
  const Case cases[] = {
      {"Access Clerk/1A\n",
       [](const AreaRecord& r) {
         EXPECT_EQ(r.msg_priv, 7);
         EXPECT_EQ(r.file_priv, 7);
         // Key 1 is bit 0 and key A is bit 8, so 1A gives 0x001 + 0x100 = 0x101. A plain Access
         // sets the message and the file side alike.
         EXPECT_EQ(r.msg_lock, 0x101u);
         EXPECT_EQ(r.file_lock, 0x101u);
       }},
      {"MsgAccess sysop/B\nFileAccess twit\n",
       [](const AreaRecord& r) {
         EXPECT_EQ(r.msg_priv, 10);
         EXPECT_EQ(r.msg_lock, 0x200u);
         // Privilege levels can be negative, so the field has to be signed.
         EXPECT_EQ(r.file_priv, -2);
         EXPECT_EQ(r.file_lock, 0u);
       }},
      {"MsgInfo General  talk\nFileInfo " + std::string(90, 'f') + "\n",
       [](const AreaRecord& r) {
         // The rest of the line is taken as it stands, with its double space; the longer text is
         // cut to 78 characters.
         EXPECT_EQ(field_text(r.msg_info), "General  talk");
         EXPECT_EQ(field_text(r.file_info), std::string(78, 'f'));
       }},
      {"MsgName " + std::string(45, 'n') + " ignored\n",
       [](const AreaRecord& r) { EXPECT_EQ(field_text(r.msg_name), std::string(39, 'n')); }},
      {"MsgMenuName mSG-menu.x\nFileMenuName FILESMENUXYZ\n",
       [](const AreaRecord& r) {
         // Menu names get a capital at the start and after a character that is not a letter, and
         // are cut to 11 characters: the final Z is lost.
         EXPECT_EQ(field_text(r.msg_menu_name), "Msg-Menu.X");
         EXPECT_EQ(field_text(r.file_menu_name), "Filesmenuxy");
       }},
      {"FileList files.lst\nBarricade \\bar.txt\n",
       [](const AreaRecord& r) {
         // A relative name gets the system path, while a leading backslash gets only its drive.
         // Barricade fills both sides.
         EXPECT_EQ(field_text(r.file_list), "C:\\Bbs\\files.lst");
         EXPECT_EQ(field_text(r.msg_barricade), "C:\\bar.txt");
         EXPECT_EQ(field_text(r.file_barricade), "C:\\bar.txt");
       }},
      {"Barricade b.txt\nMsgBarricade D:m.txt\nFileBarricade f.txt\n",
       [](const AreaRecord& r) {
         // The later, narrower statements replace what Barricade set, each on its own side. A name
         // with a drive is left as it is, even without a backslash.
         EXPECT_EQ(field_text(r.msg_barricade), "D:m.txt");
         EXPECT_EQ(field_text(r.file_barricade), "C:\\Bbs\\f.txt");
       }},
      {"Origin 3 My  board\n",
       [](const AreaRecord& r) {
         EXPECT_EQ(r.origin_aka, 3);
         EXPECT_EQ(field_text(r.origin_text), "My  board");
       }},
      {"Origin 14 " + std::string(70, 'o') + "\nOrigin 2\n",
       [](const AreaRecord& r) {
         // The second Origin has no text, so it changes the number and leaves the earlier text,
         // cut to 60 characters, in place.
         EXPECT_EQ(r.origin_aka, 2);
         EXPECT_EQ(field_text(r.origin_text), std::string(60, 'o'));
       }},
      {"Type 5\nMenuPath whatever\nApp x\nApplication\n",
       [](const AreaRecord& r) { EXPECT_EQ(r.msg_type, 5); }},
      {"Msgoverride e sysop/2\nMSGOVERRIDE R Normal\nFileOverride d worthy/X\n",
       [](const AreaRecord& r) {
         // Overrides fill the table in the order given, with the key in upper case; a key of 0
         // marks an unused entry.
         EXPECT_EQ(r.msg_overrides[0].key, 'E');
         EXPECT_EQ(r.msg_overrides[0].priv, 10);
         EXPECT_EQ(r.msg_overrides[0].lock, 2u);
         EXPECT_EQ(r.msg_overrides[1].key, 'R');
         EXPECT_EQ(r.msg_overrides[1].priv, 2);
         EXPECT_EQ(r.msg_overrides[2].key, 0);
         EXPECT_EQ(r.file_overrides[0].key, 'D');
         EXPECT_EQ(r.file_overrides[0].priv, 3);
         // Letters continue after the eight digits: A is bit 8, so X is bit 8 + 23 = 31, the top
         // bit of the lock.
         EXPECT_EQ(r.file_overrides[0].lock, 0x80000000u);
       }},
  };
  for (const Case& c : cases) {
    AreaRun t;
    ASSERT_EQ(t.compile(area("X", c.body)), 0) << t.run.output;
    EXPECT_FALSE(contains(t.run.output, "Unknown")) << c.body << t.run.output;
    SCOPED_TRACE(c.body);
    c.check(t.only_record());
  }
}

// Without a class word a statement changes all twelve attribute words. Public Only and Private
// Only clear each other's bit, Read Only sets both, and Public and Private clears both. Of the
// mail kinds the last one stands: Matrix followed by EchoMail leaves only the echomail bit, and
// Local leaves none.
TEST(AreaSection, AttributeStatementsSetAndClearBitsInEveryClass) {
  struct Case {
    std::string body;
    uint16_t word;
  };
  const Case cases[] = {
      {"Public Only\n", ATTR_PUBLIC_ONLY},
      {"Private Only\nPublic Only\n", ATTR_PUBLIC_ONLY},
      {"Public Only\nPrivate Only\n", ATTR_PRIVATE_ONLY},
      {"Read-Only\n", ATTR_PUBLIC_ONLY | ATTR_PRIVATE_ONLY},
      {"Read Only\nPublic and Private\n", 0},
      {"Read\nPrivate And\n", 0},
      {"Anonymous\nHigh Bit\nNo\nUse RealName\nAlias\n",
       ATTR_ANONYMOUS | ATTR_HIGH_BIT | ATTR_NO | ATTR_REAL_NAME | ATTR_ALIAS},
      {"Use Real\n", ATTR_REAL_NAME},
      {"Matrix Mail\\Net\n", ATTR_MATRIX},
      {"EchoMail Mail\\Echo\nNetMail Mail\\Net\n", ATTR_MATRIX},
      {"Matrix Mail\\Net\nEchoMail Mail\\Echo\n", ATTR_ECHOMAIL},
      {"Conference Mail\\Conf\n", ATTR_CONFERENCE},
      {"Conf Mail\\Conf\nLocal Mail\\Local\n", 0},
  };
  for (const Case& c : cases) {
    AreaRun t;
    ASSERT_EQ(t.compile(area("X", c.body)), 0) << t.run.output;
    EXPECT_FALSE(contains(t.run.output, "Unknown")) << c.body << t.run.output;
    AreaRecord r = t.only_record();
    for (size_t k = 0; k < 12; ++k) EXPECT_EQ(r.class_attribs[k], c.word) << c.body << k;
  }
}

// The fixture makes normal class 0 and sysop class 1. "Sysop Normal Alias" therefore sets the
// alias bit in word 0, not word 1, and High Bit without a class word reaches all twelve. A class
// word with nothing after it changes nothing.
TEST(AreaSection, ClassWordsSelectOneAttributeWord) {
  AreaRun t;
  ASSERT_EQ(t.compile(area("X", "Normal Public Only\n"
                                "SYSOP Anonymous\n"
                                "Sysop Normal Alias\n"  // the last class word wins
                                "High Bit\n"
                                "Normal\n")),
            0)
      << t.run.output;
  AreaRecord r = t.only_record();
  EXPECT_EQ(r.class_attribs[0], ATTR_PUBLIC_ONLY | ATTR_ALIAS | ATTR_HIGH_BIT);
  EXPECT_EQ(r.class_attribs[1], ATTR_ANONYMOUS | ATTR_HIGH_BIT);
  for (size_t k = 2; k < 12; ++k) EXPECT_EQ(r.class_attribs[k], ATTR_HIGH_BIT) << k;
}

TEST(AreaSection, ClassWordWithoutItsClassIsFatal) {
  AreaRun t;
  EXPECT_EQ(t.compile("Area X\n\nWorthy Public Only\nEnd\n"), 1);
  EXPECT_TRUE(contains(t.run.output,
                       "\a\nError!  Can't find priv class for `Worthy' on line 3 of\nCTL file!\n"))
      << t.run.output;
}

// The report names the word that could not be matched, not the start of the line: for "Normal
// Bogus" it is Bogus. These are warnings, so the run still ends with 0, and the half-known "Public
// maybe" sets no attribute bit.
TEST(AreaSection, UnknownWordsAreReportedByTheWordThatFailed) {
  AreaRun t;
  ASSERT_EQ(t.compile(area("X", "Public maybe\nNormal Bogus\nUse alias\nType mbox\nRenum weeks 3\n"
                                "Frobnicate\n")),
            0);
  for (std::string w : {"maybe", "Bogus", "alias", "mbox", "weeks", "Frobnicate"})
    EXPECT_TRUE(contains(t.run.output, "`T.Ctl':  `" + w + "'?")) << w << t.run.output;
  EXPECT_EQ(t.only_record().class_attribs[0], 0);
}

// Leading zeros are dropped, an empty name becomes 0, and names are cut to 9 characters and put in
// upper case. Seven definitions thus give four records: 7, 0, ABCDEFGHI and FOO.
TEST(AreaSection, NamesAreNormalisedAndEveryDefinitionIsInTheAliasFile) {
  AreaRun t;
  ASSERT_EQ(t.compile("Area 007\nEnd\nArea 7\nEnd\nArea 000\nEnd\nArea abcdefghijk\nEnd\n"
                      "Area\nEnd\nArea foo\nEnd\nArea FOO\nEnd\n"),
            0)
      << t.run.output;
  std::vector<AreaRecord> r = t.records();
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(field_text(r[0].name), "7");
  EXPECT_EQ(field_text(r[1].name), "0");
  EXPECT_EQ(field_text(r[2].name), "ABCDEFGHI");
  EXPECT_EQ(r[2].area_key, 0x4142);
  EXPECT_EQ(field_text(r[3].name), "FOO");
  // The alias file has one entry for each definition, repeats included, in the case typed. The
  // literal is split after each zero because "\07" would be read as one octal escape, and the
  // length 26 is passed because the text contains zero bytes.
  EXPECT_EQ(t.dir.read("Bbs/MSGALIAS.DAT"),
            std::string("7\0" "7\0" "0\0" "abcdefghi\0" "0\0" "foo\0" "FOO\0", 26));
}

// The second GEN starts from the stored record, so settings it does not mention, such as the file
// info and the privilege, survive. The names match without regard to case, and the record keeps
// its place in front of OTHER.
TEST(AreaSection, RepeatedAreaRewritesItsRecordInPlace) {
  AreaRun t;
  ASSERT_EQ(t.compile(area("GEN", "MsgInfo First\nFileInfo Files\nAccess normal\n"
                                  "MsgOverride A sysop\nMsgOverride B sysop\n") +
                      area("Other", "") +
                      area("gen", "MsgInfo Second\nMsgOverride C worthy\n")),
            0)
      << t.run.output;
  std::vector<AreaRecord> r = t.records();
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(field_text(r[0].name), "GEN");
  EXPECT_EQ(field_text(r[0].msg_info), "Second");
  EXPECT_EQ(field_text(r[0].file_info), "Files");
  EXPECT_EQ(r[0].msg_priv, 2);
  // The second definition's overrides start again from the first entry.
  EXPECT_EQ(r[0].msg_overrides[0].key, 'C');
  // Only the first entry was written again, so the B from the first definition is still in the
  // second.
  EXPECT_EQ(r[0].msg_overrides[1].key, 'B');
  EXPECT_EQ(field_text(r[1].name), "OTHER");
  EXPECT_EQ(t.dir.read_bytes("Bbs/AREA.DAT").size(), 2240u);
}

// Three records of 1120 bytes make 3360.
TEST(AreaSection, AnAreaWithoutSettingsKeepsItsDefaults) {
  AreaRun t;
  ASSERT_EQ(t.compile(area("A", "") + area("B", "") + area("C", "")), 0);
  EXPECT_EQ(t.dir.read_bytes("Bbs/AREA.DAT").size(), 3360u);
  AreaRecord r = t.records()[0];
  EXPECT_EQ(r.msg_type, 1);
  EXPECT_EQ(r.msg_priv, 11);
  EXPECT_EQ(r.file_priv, 11);
  EXPECT_EQ(r.origin_aka, 0);
  // A one-letter name is filled up with the digit 0 in the record's key: 0x30 above 0x41. The
  // index key of such a name has a zero byte instead, as the index tests show with X.
  EXPECT_EQ(r.area_key, 0x3041);
}

// The form of the path depends on the type in force at the end of the section: *.MSG areas are
// folders and get a closing backslash, Plexa areas do not. The first and second cases, and the
// third and fourth, differ in where the type is given. An empty path stays empty and does not
// become the system path.
TEST(AreaSection, MessagePathAndTypeMayComeInEitherOrder) {
  struct Case {
    std::string body;
    std::string path;
  };
  const Case cases[] = {
      {"Type Plexa\nEchoMail Msg\\Foo\n", "C:\\Bbs\\Msg\\Foo"},
      {"EchoMail Msg\\Foo\nType PlexaMail\n", "C:\\Bbs\\Msg\\Foo"},
      {"EchoMail Msg\\Foo\nType *.MSG\n", "C:\\Bbs\\Msg\\Foo\\"},
      {"Type plexa\nEchoMail Msg\\Foo\nType *.msg\n", "C:\\Bbs\\Msg\\Foo\\"},
      {"Local MSG\\LOCAL\\\n", "C:\\Bbs\\Msg\\Local\\"},
      {"Local\n", ""},
  };
  for (const Case& c : cases) {
    AreaRun t;
    ASSERT_EQ(t.compile(area("X", c.body)), 0) << t.run.output;
    EXPECT_EQ(field_text(t.only_record().msg_path), c.path) << c.body;
  }
}

TEST(AreaSection, SeventeenthOverrideIsReportedAndIgnored) {
  for (std::string kind : {"Msg", "File"}) {
    std::string body;
    for (int i = 0; i < 16; ++i) body += kind + "Override " + char('A' + i) + " normal\n";
    body += kind + "Override Z sysop\n";
    AreaRun t;
    ASSERT_EQ(t.compile(area("X", body)), 0) << t.run.output;
    std::string message = kind == "Msg" ? "\n\aError on line 18 of .CTL file!  Too many message\n"
                                          "override privs specified!\n"
                                        : "\n\aError on line 18 of .CTL file!  Too many file "
                                          "override\nprivs specified!\n";
    // The progress line is shown again after the report, so it must follow the message directly.
    EXPECT_TRUE(contains(t.run.output, message + "Compiling Area:    X")) << t.run.output;
    AreaRecord r = t.only_record();
    const auto& table = kind == "Msg" ? r.msg_overrides : r.file_overrides;
    for (int i = 0; i < 16; ++i) EXPECT_EQ(table[i].key, 'A' + i);
    // The last entry still has the normal privilege, 2, so the sysop override did not overwrite
    // it.
    EXPECT_EQ(table[15].priv, 2);
  }
}

// Numbers from 0 to 14 are accepted. A larger one, one too long for an integer, a word or a
// missing number is reported and becomes 0, yet the text after it is still stored. Digits are read
// up to the first other character, so 7x is 7 without a report.
TEST(AreaSection, BadOriginNumbersAreReportedAndGiveZero) {
  const std::string message =
      "\n\aInvalid matrix address number on line 2 of control\nfile.  Valid addresses are from 0 "
      "through 14.  See docs\nfor details on `Origin' statement.\n";
  struct Case {
    std::string line;
    bool reported;
    int16_t aka;
    std::string text;
  };
  const Case cases[] = {
      {"Origin 14 My board", false, 14, "My board"},
      {"Origin 15 My board", true, 0, "My board"},
      {"Origin 99999999999999999999999 x", true, 0, "x"},
      {"Origin x12 Text", true, 0, "Text"},
      {"Origin", true, 0, ""},
      {"Origin 7x", false, 7, ""},
  };
  for (const Case& c : cases) {
    AreaRun t;
    ASSERT_EQ(t.compile(area("X", c.line + "\n")), 0);
    EXPECT_EQ(contains(t.run.output, message), c.reported) << c.line << t.run.output;
    EXPECT_EQ(t.only_record().origin_aka, c.aka) << c.line;
    EXPECT_EQ(field_text(t.only_record().origin_text), c.text) << c.line;
  }
}

// A caret stands under each bad character. The label "Bad char: " is 10 columns wide, so the tab
// at index 2 of "My board" is marked in column 12, counting from 0. Tabs, control characters and
// 0x7F are bad; characters above that are accepted once High Bit is set for all classes, while
// setting it for sysop alone is not enough.
TEST(AreaSection, BadCharactersInTheOriginAreMarked) {
  struct Case {
    std::string body;
    std::string report;  // empty: none
  };
  const Case cases[] = {
      {"Origin 1 My\tboard\n", "\nBad char: My\tboard\n            ^\n"},
      {"Origin 1 a\x01" "bc\x7f\x02\n", "\nBad char: a\x01" "bc\x7f\x02\n           ^  ^^\n"},
      {"Origin 1 caf\xe9\n", "\nBad char: caf\xe9\n             ^\n"},
      {"High Bit\nOrigin 1 caf\xe9\n", ""},
      {"Sysop High Bit\nOrigin 1 caf\xe9\n", "\nBad char: caf\xe9\n             ^\n"},
  };
  for (const Case& c : cases) {
    AreaRun t;
    ASSERT_EQ(t.compile(area("X", c.body)), 0);
    if (c.report.empty()) {
      EXPECT_FALSE(contains(t.run.output, "Bad char")) << c.body;
    } else {
      EXPECT_TRUE(contains(t.run.output, c.report + "Compiling Area:    X")) << t.run.output;
    }
  }
}

// Passes 0 to 3 each clear one section flag and pass 4 clears the area data file name, so each of
// the five conditions is shown to end the run by itself, before any area file appears.
TEST(AreaSection, AreasBeforeTheMainSectionsEndTheRun) {
  const std::string message =
      "Error!  All area statements must come AFTER all main portions\n"
      "of the control file (including the system, equipment, matrix\n"
      "and session sections), and in addition, they must come after\n"
      "the 'Area Data/Index' keywords have been specified.\n";
  for (int missing = 0; missing < 5; ++missing) {
    AreaRun t;
    SectionsSeen& s = t.state.seen;
    bool* flags[] = {&s.seen_system, &s.seen_equipment, &s.seen_matrix, &s.seen_session};
    if (missing < 4) {
      *flags[missing] = false;
    } else {
      t.state.prm.area_data_file = 0;
    }
    EXPECT_EQ(t.compile(area("X", "")), 1) << missing;
    EXPECT_TRUE(contains(t.run.output, message)) << t.run.output;
    EXPECT_FALSE(t.dir.exists("Bbs/AREA.DAT"));
  }
}

TEST(AreaSection, WithoutAreaGenerationDefinitionsAreReadSilently) {
  AreaRun t;
  t.state.options.make_areas = false;
  t.state.seen = SectionsSeen{};
  ASSERT_EQ(t.compile(area("X", "Access nonsense\nWorthy Public\nRubbish here\nType what\n") +
                      "Bogus\n"),
            0);
  EXPECT_EQ(t.run.output, "\nParsing `T.Ctl':\nCompiling Area:    X"
                          "\n\aUnknown statement in line 7 of `T.Ctl':  `Bogus'?\n"
                          "Compiling Area:    X");
  EXPECT_FALSE(t.dir.exists("Bbs/AREA.DAT"));
  EXPECT_FALSE(t.dir.exists("Bbs/MSGALIAS.DAT"));
}

TEST(AreaSection, MoreThan1296AreasEndTheRunNamingTheLineAndTheLimit) {
  AreaRun t;
  AreaTableEntry e;
  t.state.areas->table.entries.assign(AREA_TABLE_CAPACITY, e);
  EXPECT_EQ(t.compile("\n\nArea Extra\nEnd\n"), 1);
  EXPECT_TRUE(contains(t.run.output, "line 3") && contains(t.run.output, "1296"))
      << t.run.output;
  EXPECT_FALSE(t.dir.exists("Bbs/AREA.DAT"));
  EXPECT_FALSE(t.dir.exists("Bbs/MSGALIAS.DAT"));
}

TEST(AreaSection, AFatalErrorInALaterAreaLeavesTheOlderFilesWhole) {
  AreaRun t;
  t.dir.write("Bbs/AREA.DAT", "older area data");
  t.dir.write("Bbs/MSGALIAS.DAT", std::string("OLD\0", 4));
  EXPECT_EQ(t.compile(area("A", "MsgInfo fine\n") + area("B", "Access nobody\n")), 1);
  EXPECT_TRUE(contains(t.run.output, "Invalid priv level `nobody' on line 5"));
  EXPECT_EQ(t.dir.read("Bbs/AREA.DAT"), "older area data");
  EXPECT_EQ(t.dir.read("Bbs/MSGALIAS.DAT"), std::string("OLD\0", 4));
}

// Each case breaks one of the two files and leaves the other's folder valid, so the message shows
// which open failed.
TEST(AreaSection, UncreatableAreaFilesEndTheRun) {
  struct Case {
    std::string sys_path, area_data, message;
  };
  const Case cases[] = {
      {"C:\\Bbs\\", "C:\\Bbs\\Nodir\\AREA.DAT",
       "\n\awError opening `C:\\Bbs\\Nodir\\AREA.DAT' for write!\n"},
      {"C:\\Nodir\\", "C:\\Bbs\\AREA.DAT",
       "Error opening message alias file C:\\Nodir\\MSGALIAS.DAT for write!\n"},
  };
  for (const Case& c : cases) {
    AreaRun t;
    // These replace the fixture's heap entries for this run; the index path stays valid, so it
    // cannot be the cause of the failure.
    t.state.prm.sys_path = heap_add_text(t.state, c.sys_path);
    t.state.prm.area_data_file = heap_add_text(t.state, c.area_data);
    EXPECT_EQ(t.compile(area("X", "")), 1);
    EXPECT_TRUE(contains(t.run.output, c.message)) << t.run.output;
  }
}
