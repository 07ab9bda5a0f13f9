// The Reader section's five settings in the parameter record.
#include <gtest/gtest.h>

#include "section_harness.h"

using kelp_test::SectionHarness;

TEST(ReaderSection, StatementsFillTheRecord) {
  SectionHarness h;
  // Writing a file creates its folders, so the work directory exists and the empty output checked
  // below holds.
  h.dir.write("Bbs/Olr/.keep", "");
  ASSERT_EQ(h.parse(parse_reader_section,
                    "Archivers Archiver.Ctl\n"
                    "Packet Name ABCDEFGHIJ\n"
                    "Work Directory olr\n"
                    "Phone Number +1 555 0100  \n"
                    "MAX Messages 500\n"
                    "Application whatever\n"
                    "end\n"),
            0);
  const PrmRecord& p = h.state.prm;
  EXPECT_EQ(h.heap(p.reader_archivers_file), "C:\\Bbs\\Archiver.Ctl");
  // The packet name is cut to 8 characters.
  EXPECT_EQ(h.heap(p.reader_packet_name), "ABCDEFGH");
  EXPECT_EQ(h.heap(p.reader_work_path), "C:\\Bbs\\Olr\\");  // proper-cased
  EXPECT_EQ(h.heap(p.reader_phone), "+1 555 0100");
  EXPECT_EQ(p.reader_message_limit, 500);
  EXPECT_EQ(h.run.output, "");
}

// The second word of a two-word setting is skipped without being checked. In `Max 500' the 500
// stands in its place, so the value is empty and the limit becomes 0; `Packet ABC' loses ABC the
// same way.
TEST(ReaderSection, ValuesComeAfterTheFillerWord) {
  SectionHarness h;
  ASSERT_EQ(h.parse(parse_reader_section, "Max 500\nPacket ABC\nbogus 1\n"), 0);
  EXPECT_EQ(h.state.prm.reader_message_limit, 0);
  EXPECT_EQ(h.state.prm.reader_packet_name, 0);  // the empty text
  EXPECT_EQ(h.run.output, "\n\aUnknown statement in line 4 of `Test.Ctl':  `bogus'?\n");
}

TEST(ReaderSection, OnlyEndLeavesTheDefaults) {
  SectionHarness h;
  PrmRecord before = h.state.prm;
  ASSERT_EQ(h.parse(parse_reader_section, "end\n"), 0);
  // Comparing the encoded records covers every stored field, not just the reader's.
  EXPECT_EQ(encode_record(h.state.prm), encode_record(before));
  EXPECT_EQ(h.state.ctl_line_number, 3);
}

// The missing work directory offered for creation is the one stored in the record, under the
// system path, not the word as written relative to the current directory.
TEST(ReaderSection, MissingWorkDirectoryIsCreatedWhereItIsStored) {
  SectionHarness h;
  ASSERT_EQ(h.parse(parse_reader_section, "Work Directory Temp\\Olr\n"), 0);
  EXPECT_EQ(h.heap(h.state.prm.reader_work_path), "C:\\Bbs\\Temp\\Olr\\");
  // Both levels were missing, so the parent folder has to be created along with the last one.
  EXPECT_TRUE(h.dir.exists("Bbs/Temp/Olr"));
  EXPECT_FALSE(h.dir.exists("Temp"));
  EXPECT_EQ(h.run.output,
            "\nWarning!  Path `C:\\Bbs\\Temp\\Olr\\' does not exist!\n"
            "\rCreating directory `C:\\Bbs\\Temp\\Olr\\'\n");
}

TEST(ReaderSection, ArchiversNeedsTheSystemPath) {
  SectionHarness h;
  h.state.prm.sys_path = 0;
  EXPECT_EQ(h.parse(parse_reader_section, "\nArchivers C:\\Arc.Ctl\n"), 1);
  EXPECT_EQ(h.run.output,
            "\n\aError in line 3 of control file!  The `Path System' variable MUST be\n"
            "specified before any other filenames or paths!\n");
}
