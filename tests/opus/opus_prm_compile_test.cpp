// The Opus parameter files of a whole compile: a control file that gives many settings
// distinct values, read back from the files at the offsets of the Opus layouts.
#include <gtest/gtest.h>

#include "../params/prm_test_support.h"
#include "opus_file_bytes.h"

using kelp_test::Compiled;
using kelp_test::ScratchDir;
using opus_test::le;

namespace {

// Appended to the sections that a control file must have. The first two lines ask for the Opus
// files: the bare name ends up in the root of the scratch directory, the full path in its Opus
// folder.
const char* SETTINGS =
    "version14 Opus14.Prm\n"
    "version17 C:\\Opus\\Opus17.Prm\n"
    "System\n"
    "  Name Kelp Harbour\n"
    "  Sysop Morag Finlay\n"
    "  Task 3\n"
    "  Log Mode Verbose\n"
    "  Log File Kelp.Log\n"
    "  Video Bios\n"
    "  Multitasker DesqView\n"
    "  Snoop\n"
    "  Reboot\n"
    "  Path Misc Misc\n"
    "  Path Temp Temp\n"
    "end\n"
    "Equipment\n"
    "  Output Com3\n"
    "  Baud Maximum 9600\n"
    "  Mask Carrier 64\n"
    "  Mask Handshaking CTS\n"
    "  Busy ATH1|\n"
    "end\n"
    "Matrix\n"
    "  Address 3:712/40.2\n"
    "  Address 1:234/5\n"
    "  After Edit Exit 11\n"
    "  Log EchoMail Echotoss.Log\n"
    "  Message Show Ctl_A to AsstSysop\n"
    "  Message Show SeenBy to Clerk\n"
    "  Message Edit Ask Private Normal\n"
    "  Message Edit Assume FromFile Sysop\n"
    "end\n"
    "Session\n"
    "  Logon Level Worthy\n"
    "  Logon TimeLimit 15\n"
    "  Min Logon Baud 1200\n"
    "  Define Twit Time 5\n"
    "  Define Sysop Time 1440\n"
    "  Upload Reward 10%\n"
    "  Kill Private Ask\n"
    "  After Call Exit 7\n"
    "  Format Time %H:%M\n"
    "  Area Data Area.Dat\n"
    "  Area Index Area.Idx\n"
    "end\n";

// The heap text a heap field of an Opus file points at; the heap follows the record.
std::string heap_text(const std::vector<uint8_t>& file, size_t record_size, size_t field) {
  // The field holds a two-byte offset from the start of the heap, not from the start of the file.
  // With a 485-byte record, an offset of 32 means the text begins at byte 517 and runs to its NUL.
  return std::string(reinterpret_cast<const char*>(&file[record_size + le(file, field, 2)]));
}

// A number expected in a file, with its width in bytes.
struct Number {
  size_t offset, width;
  uint32_t value;
};
// A text expected in a file. prm_field names the field of the board's parameter file that must
// hold the same heap offset.
struct Text {
  size_t offset;
  const char* prm_field;
  const char* value;  // nullptr: as the board's parameter file has it
};

}  // namespace

TEST(OpusPrmCompile, BothFilesCarryTheControlFilesSettings) {
  ScratchDir dir;
  // The .keep files make the folders exist before the compile, which writes Opus17.Prm into one of
  // them.
  dir.write("Bbs/.keep", "");
  dir.write("Opus/.keep", "");
  Compiled c = kelp_test::compile(kelp_test::required_sections(dir) + SETTINGS);
  ASSERT_EQ(c.exit_code, 0) << c.output;
  std::vector<uint8_t> v14 = dir.read_bytes("Opus14.Prm");
  std::vector<uint8_t> v17 = dir.read_bytes("Opus/Opus17.Prm");
  // A file is its fixed record followed by the used part of the heap, with nothing between or
  // after them.
  ASSERT_EQ(v14.size(), 485 + c.heap.heap_used);
  ASSERT_EQ(v17.size(), 624 + c.heap.heap_used);
  // Cut at heap_used, because the rest of the buffer doesn't go into the files.
  std::vector<uint8_t> heap(c.heap.bytes.begin(), c.heap.bytes.begin() + c.heap.heap_used);
  EXPECT_EQ(std::vector<uint8_t>(v14.begin() + 485, v14.end()), heap);
  EXPECT_EQ(std::vector<uint8_t>(v17.begin() + 624, v17.end()), heap);

  // Offsets in the version 14 record. The net and node of the two addresses are kept in pairs,
  // node first: 3:712/40.2 gives 40 at 0x12D and 712 at 0x12F, and 1:234/5 gives 5 at 0x131 and
  // 234 at 0x133.
  const Number v14_numbers[] = {
      {0x000, 1, 14},  {0x001, 1, 0},     {0x00A, 1, 2},   {0x00B, 1, 4},    {0x00C, 1, 11},
      {0x00D, 1, 1},   {0x00E, 1, 0},     {0x00F, 1, 0},   {0x011, 1, 3},    {0x012, 1, 7},
      {0x016, 1, 1},   {0x01C, 2, 64},    {0x01E, 2, 2},   {0x020, 2, 8},    {0x022, 2, 9600},
      {0x024, 2, 1200}, {0x028, 2, 2},    {0x02A, 2, 3},   {0x02E, 2, 7},    {0x030, 2, 2},
      {0x070, 2, 10},  {0x072, 1, 2},     {0x073, 1, 4},   {0x07C, 2, 15},   {0x080, 1, 1},
      {0x081, 2, 3},   {0x085, 2, 0xFFFE}, {0x089, 2, 5},  {0x093, 2, 10},   {0x097, 2, 1440},
      {0x12D, 2, 40},  {0x12F, 2, 712},   {0x131, 2, 5},   {0x133, 2, 234},
  };
  for (const Number& n : v14_numbers)
    EXPECT_EQ(le(v14, n.offset, n.width), n.value) << "version 14 at 0x" << std::hex << n.offset;

  // The same settings at the places version 17 has for them. The first address, 3:712/40.2, lies
  // here in four successive words from 0x002: 3, 712, 40 and 2. The maximum baud rate 9600 moves
  // from 0x022 to 0x080, and the sysop time 1440 from 0x097 to 0x0D6.
  const Number v17_numbers[] = {
      {0x000, 1, 17},   {0x001, 1, 3},    {0x002, 2, 3},    {0x004, 2, 712},  {0x006, 2, 40},
      {0x008, 2, 2},    {0x00A, 2, 1},    {0x07A, 1, 4},    {0x07B, 1, 0},    {0x07C, 2, 64},
      {0x07E, 2, 2},    {0x080, 2, 9600}, {0x082, 2, 2},    {0x084, 1, 2},    {0x085, 1, 1},
      {0x087, 1, 1},    {0x08C, 1, 11},   {0x08D, 1, 7},    {0x092, 2, 1200}, {0x098, 1, 0x60},
      {0x099, 1, 0xA0}, {0x09A, 1, 0xB0}, {0x09B, 1, 0xD0}, {0x09C, 1, 0x50}, {0x09D, 1, 0xE0},
      {0x0AC, 1, 0xE0}, {0x0BC, 2, 15},   {0x0C0, 2, 1200}, {0x0C2, 2, 19200}, {0x0C4, 1, 0x10},
      {0x0C5, 1, 0xFF}, {0x0C8, 2, 5},    {0x0D2, 1, 0xD0}, {0x0D3, 1, 0},    {0x0D6, 2, 1440},
      {0x1BC, 2, 10},   {0x1BE, 2, 255},  {0x1C0, 2, 255},
  };
  for (const Number& n : v17_numbers)
    EXPECT_EQ(le(v17, n.offset, n.width), n.value) << "version 17 at 0x" << std::hex << n.offset;

  // Entries with nullptr are compared with the text in the board's own parameter file, so a path
  // that the compiler has completed needn't be spelled out here.
  const Text v14_texts[] = {
      {0x1DF, "system_name", "Kelp Harbour"}, {0x1AB, "sysop_name", "Morag Finlay"},
      {0x16F, "time_format", "%H:%M"},        {0x1DD, "modem_busy", "ATH1|"},
      {0x179, "sys_path", "C:\\Bbs\\"},       {0x173, "misc_path", nullptr},
      {0x1DB, "temp_path", nullptr},          {0x1E3, "log_file", nullptr},
      {0x17D, "net_info_path", nullptr},      {0x171, "date_format", ""},
  };
  const Text v17_texts[] = {
      {0x202, "system_name", "Kelp Harbour"}, {0x204, "sysop_name", "Morag Finlay"},
      {0x206, "time_format", "%H:%M"},        {0x1EA, "modem_busy", "ATH1|"},
      {0x1EE, "sys_path", "C:\\Bbs\\"},       {0x1EC, "misc_path", nullptr},
      {0x1F0, "temp_path", nullptr},          {0x26E, "log_file", nullptr},
      {0x1F2, "net_info_path", nullptr},      {0x208, "date_format", ""},
  };
  for (const Text& t : v14_texts) {
    EXPECT_EQ(heap_text(v14, 485, t.offset), t.value ? t.value : c.text(t.prm_field)) << t.prm_field;
    // The heap is copied unchanged, so an offset from the board's file must be carried over as it
    // is. Comparing the offsets also catches a field that points at a different copy of an equal
    // text.
    EXPECT_EQ(le(v14, t.offset, 2), uint32_t(c.field(t.prm_field))) << t.prm_field;
  }
  for (const Text& t : v17_texts) {
    EXPECT_EQ(heap_text(v17, 624, t.offset), t.value ? t.value : c.text(t.prm_field)) << t.prm_field;
    // The record is longer here, 624 bytes against 485, but the offset stays the same because it
    // counts from the start of the heap.
    EXPECT_EQ(le(v17, t.offset, 2), uint32_t(c.field(t.prm_field))) << t.prm_field;
  }
  // Searched for as one piece, so the three messages must come in this order with nothing between
  // them: the board's own file first, then version 14, then version 17.
  EXPECT_NE(c.output.find("\nWriting Orvane Version 9 PRM file...\nWriting Opus Version 14 PRM "
                          "file...\nWriting Opus Version 17 PRM file..."),
            std::string::npos)
      << c.output;
}

TEST(OpusPrmCompile, NotWrittenWithoutTheParameterFile) {
  ScratchDir dir;
  dir.write("Bbs/.keep", "");
  dir.write("Opus/.keep", "");
  // The control text still asks for both Opus files. What differs from the test above is the pair
  // of options, and with them neither file may appear.
  Compiled c = kelp_test::compile(kelp_test::required_sections(dir) + SETTINGS, {"-a", "-u"});
  EXPECT_EQ(c.exit_code, 0) << c.output;
  EXPECT_FALSE(dir.exists("Opus14.Prm"));
  EXPECT_FALSE(dir.exists("Opus/Opus17.Prm"));
  // The messages must be gone as well as the files: the compile succeeds without a word about
  // Opus.
  EXPECT_EQ(c.output.find("Opus"), std::string::npos);
}
