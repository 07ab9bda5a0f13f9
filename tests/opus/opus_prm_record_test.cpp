// The Opus version 14 and 17 records built from a parameter record. Every field of the source
// record gets its own value, so a field taken from the wrong source shows; the expected
// offsets are those of the Opus layouts, written out here independently of the code.
#include <gtest/gtest.h>

#include <vector>

#include "formats/opus14_prm_record.h"
#include "formats/opus17_prm_record.h"
#include "formats/opus_priv.h"
#include "opus_file_bytes.h"

using opus_test::Expected;

namespace {

// Gives every integer of a record a different non-zero value (reserved bytes stay zero).
class DistinctFiller {
 public:
  // A reserved field keeps the zero it was built with; a field of another kind takes the next
  // number of the running count.
  template <class T>
  void field(const FieldInfo& f, T& value) {
    if (f.kind != FieldKind::Reserved) value = next<T>();
  }
  // Each element goes through field again with the same f, so the entries of an array differ from
  // one another, and an array marked reserved stays zero throughout.
  template <class T, size_t N>
  void field(const FieldInfo& f, std::array<T, N>& values) {
    for (T& v : values) field(f, v);
  }
  // Left empty because the record starts out zeroed: raw byte blocks keep their zeros and use up
  // no number.
  template <size_t N>
  void bytes(const FieldInfo&, std::array<uint8_t, N>&) {}
  // Runs the sub-record's own description with this same object as the visitor. The count goes on
  // from entry to entry, so address[1].node differs from address[0].node and a wrong index shows
  // as well as a wrong field.
  template <class S, size_t N, class Describe>
  void records(const FieldInfo&, std::array<S, N>& subs, size_t, Describe d) {
    for (S& s : subs) d(s, *this);
  }

 private:
  // A one-byte value lies in 1 to 250 and so is never zero: the first count gives 2, count 250
  // gives 1, and values repeat only 250 counts apart. Wider values start at 0x107 and rise by 7,
  // which puts something in the high byte too, so a word cut down to its low byte is noticed.
  template <class T>
  T next() {
    ++count_;
    if constexpr (sizeof(T) == 1) return static_cast<T>(count_ % 250 + 1);
    return static_cast<T>(count_ * 7 + 0x100);
  }
  unsigned count_ = 0;
};

// The braces zero the record first; the filler skips reserved parts, and they would hold stray
// bytes otherwise.
PrmRecord distinct_prm() {
  PrmRecord p{};
  DistinctFiller filler;
  PrmRecord::describe(p, filler);
  return p;
}

}  // namespace

// The levels with a byte of their own follow (level + 3) * 0x10: -2 gives 0x10, 0 gives 0x30, 10
// gives 0xD0 and 11 gives 0xE0. Levels -1 and 9 would land on 0x20 and 0xC0 by that rule but give
// 0xE0, as do the values tried outside -2 to 11.
TEST(OpusPrivByte, EveryLevelHasItsByte) {
  const std::pair<int16_t, uint8_t> cases[] = {
      {-2, 0x10}, {0, 0x30},  {1, 0x40},  {2, 0x50},    {3, 0x60},   {4, 0x70},
      {5, 0x80},  {6, 0x90},  {7, 0xA0},  {8, 0xB0},    {10, 0xD0},  {-1, 0xE0},
      {9, 0xE0},  {11, 0xE0}, {12, 0xE0}, {30000, 0xE0}, {-3, 0xE0},
  };
  for (auto [level, byte] : cases) EXPECT_EQ(opus_priv_byte(level), byte) << level;
}

TEST(Opus14Record, EveryFieldComesFromItsSource) {
  PrmRecord p = distinct_prm();
  p.flags = 0x0047;  // output local, reboot, snoop, log echomail
  p.log_level = 4;
  Expected e;
  e.at(0x000, 1, 14);
  e.at(0x001, 1, 1);
  e.at(0x00A, 1, p.multitasker);
  e.at(0x00B, 1, 4);
  e.at(0x00C, 1, p.after_edit_exit);
  // Set by log level 4; levels 2 and 6 set the bytes at 0x00E and 0x00F instead.
  e.at(0x00D, 1, 1);
  e.at(0x011, 1, p.task_number);
  e.at(0x012, 1, p.after_call_exit);
  e.at(0x016, 1, p.kill_private);
  e.at(0x01C, 2, p.carrier_mask);
  e.at(0x01E, 2, p.handshake_flags);
  e.at(0x020, 2, uint16_t(p.ctla_priv));
  e.at(0x022, 2, p.top_baud);
  e.at(0x024, 2, uint16_t(p.min_logon_baud));
  e.at(0x026, 2, uint16_t(p.min_nontty_baud));
  e.at(0x028, 2, uint16_t(p.com_port));
  e.at(0x02A, 2, uint16_t(p.logon_priv));
  e.at(0x02C, 2, uint16_t(p.file_date_format));
  e.at(0x02E, 2, uint16_t(p.seenby_priv));
  // Sixteen words each: the ask levels fill 0x030 to 0x04F and the assume levels 0x050 to 0x06F.
  // Version 14 stores the levels as they are, without opus_priv_byte.
  e.words(0x030, p.msg_ask_priv);
  e.words(0x050, p.msg_assume_priv);
  e.at(0x070, 2, uint16_t(p.msg_fromfile_priv));
  e.at(0x072, 1, 2);
  e.at(0x073, 1, p.video_mode);
  e.at(0x07C, 2, uint16_t(p.logon_time_limit));
  e.at(0x080, 1, 1);
  // The only zone in this record; the address table further down holds just node and net.
  e.at(0x081, 2, p.address[0].zone);
  // Twelve entries of seven words, 14 bytes each: 0x085 + 168 = 0x12D, exactly where the address
  // table begins.
  for (size_t i = 0; i < 12; ++i) {
    const ClassEntry& c = p.class_table[i];
    e.words(0x085 + 14 * i, std::array<int16_t, 7>{c.priv, c.cume_time, c.call_time,
                                                    c.file_limit, c.file_ratio, c.logon_baud,
                                                    c.file_baud});
  }
  // Node comes before net here, the reverse of the version 17 layout.
  for (size_t i = 0; i < 15; ++i) {
    e.at(0x12D + 4 * i, 2, p.address[i].node);
    e.at(0x12F + 4 * i, 2, p.address[i].net);
  }
  // Text fields are heap offsets and are carried over unchanged, which works because the same heap
  // follows the record in the file. The last one, at 0x1E3, ends the record at 485 bytes.
  const std::pair<size_t, uint16_t> heap[] = {
      {0x16F, p.time_format},       {0x171, p.date_format},
      {0x173, p.misc_path},         {0x179, p.sys_path},
      {0x17B, p.password_file},     {0x17D, p.net_info_path},
      {0x181, p.logo_file},         {0x183, p.welcome_file},
      {0x189, p.quote_file},        {0x18F, p.newuser1_file},
      {0x191, p.newuser2_file},     {0x193, p.rookie_file},
      {0x195, p.application_file},  {0x199, p.line_editor_help_file},
      {0x19B, p.replacehelp_file},  {0x19D, p.inquirehelp_file},
      {0x19F, p.locatehelp_file},   {0x1A1, p.contentshelp_file},
      {0x1A3, p.leaving_file},      {0x1A5, p.returning_file},
      {0x1A7, p.daylimit_file},     {0x1A9, p.timewarn_file},
      {0x1AB, p.sysop_name},        {0x1AD, p.tooslow_file},
      {0x1AF, p.xferbaud_file},     {0x1B1, p.msgareas_file},
      {0x1B3, p.fileareas_file},    {0x1B7, p.byebye_file},
      {0x1C9, p.local_editor},      {0x1CD, p.outbound_path},
      {0x1CF, p.barricade_file},    {0x1D9, p.fse_help_file},
      {0x1DB, p.temp_path},         {0x1DD, p.modem_busy},
      {0x1DF, p.system_name},       {0x1E3, p.log_file},
  };
  for (auto [offset, value] : heap) e.at(offset, 2, value);
  for (size_t i = 0; i < 8; ++i) e.at(0x1B9 + 2 * i, 2, p.protocol_aux[i]);
  e.check(encode_record(opus14_from_prm(p)));
}

// Each case lists the seven bytes in the order of the offsets array. Level 5 sets none of the
// three log bytes. The flag cases all use level 2, so their 1 at 0x00E comes from the level and
// not from the flag. 0xFFB8 is every bit except the four in 0x0047, and must change nothing.
TEST(Opus14Record, OptionBytesFollowFlagsAndLogLevel) {
  struct Case {
    uint16_t flags;
    uint8_t log_level;
    std::array<uint8_t, 7> bytes;  // at 0x001, 0x00B, 0x00D, 0x00E, 0x00F, 0x072, 0x080
  };
  const Case cases[] = {
      {0x0000, 4, {0, 0, 1, 0, 0, 0, 0}}, {0x0000, 2, {0, 0, 0, 1, 0, 0, 0}},
      {0x0000, 6, {0, 0, 0, 0, 1, 0, 0}}, {0x0000, 5, {0, 0, 0, 0, 0, 0, 0}},
      {0x0004, 2, {0, 4, 0, 1, 0, 0, 0}}, {0x0002, 2, {0, 0, 0, 1, 0, 2, 0}},
      {0x0001, 2, {1, 0, 0, 1, 0, 0, 0}}, {0xFFB8, 2, {0, 0, 0, 1, 0, 0, 0}},
      {0x0040, 2, {0, 0, 0, 1, 0, 0, 1}},
  };
  const size_t offsets[] = {0x001, 0x00B, 0x00D, 0x00E, 0x00F, 0x072, 0x080};
  for (const Case& c : cases) {
    PrmRecord p = init_prm_record();
    p.flags = c.flags;
    p.log_level = c.log_level;
    std::vector<uint8_t> bytes = encode_record(opus14_from_prm(p));
    for (size_t i = 0; i < 7; ++i)
      EXPECT_EQ(bytes[offsets[i]], c.bytes[i])
          << "flags 0x" << std::hex << c.flags << " log " << int(c.log_level) << " at 0x"
          << offsets[i];
  }
}

TEST(Opus17Record, EveryFieldComesFromItsSource) {
  // The filler alone is not enough for this record: its word values start at 0x107, and levels
  // that large all turn into the byte 0xE0. The privilege fields are therefore overwritten below.
  PrmRecord p = distinct_prm();
  p.flags = 0x0001;
  // Levels with distinct Opus bytes, so a privilege taken from the wrong field shows.
  p.logon_priv = 1;
  p.seenby_priv = 2;
  p.ctla_priv = 3;
  p.msg_fromfile_priv = 4;
  // Twelve levels with twelve different bytes. The shifts of 5 and 3 keep the tables apart: at
  // index 0 ask is -2, assume is 4 and the class level is 2, giving 0x10, 0x70 and 0x50. Ask
  // entries 12 to 15 repeat entries 0 to 3.
  const int16_t levels[] = {-2, 0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11};
  for (size_t i = 0; i < 16; ++i) {
    p.msg_ask_priv[i] = levels[i % 12];
    p.msg_assume_priv[i] = levels[(i + 5) % 12];
  }
  for (size_t i = 0; i < 12; ++i) p.class_table[i].priv = levels[(i + 3) % 12];

  Expected e;
  e.at(0x000, 1, 17);
  e.at(0x001, 1, p.task_number);
  // Fifteen addresses of four words: 0x002 + 120 = 0x07A, the offset of the next field.
  for (size_t i = 0; i < 15; ++i) {
    const NetAddress& a = p.address[i];
    e.words(0x002 + 8 * i, std::array<int16_t, 4>{int16_t(a.zone), int16_t(a.net),
                                                   int16_t(a.node), int16_t(a.point)});
  }
  e.at(0x07A, 1, p.video_mode);
  e.at(0x07B, 1, 1);
  e.at(0x07C, 2, p.carrier_mask);
  e.at(0x07E, 2, p.handshake_flags);
  e.at(0x080, 2, p.top_baud);
  e.at(0x082, 2, uint16_t(p.com_port));
  e.at(0x084, 1, p.multitasker);
  e.at(0x085, 1, 1);
  e.at(0x087, 1, 1);
  e.at(0x08C, 1, p.after_edit_exit);
  e.at(0x08D, 1, p.after_call_exit);
  e.at(0x092, 2, uint16_t(p.min_logon_baud));
  e.at(0x094, 2, uint16_t(p.min_nontty_baud));
  e.at(0x096, 2, uint16_t(p.file_date_format));
  // The bytes of levels 1 to 4 set above, in the order logon, seen-by, ctl-a, from-file.
  e.at(0x098, 1, 0x40);
  e.at(0x099, 1, 0x50);
  e.at(0x09A, 1, 0x60);
  e.at(0x09B, 1, 0x70);
  for (size_t i = 0; i < 16; ++i) {
    e.at(0x09C + i, 1, opus_priv_byte(p.msg_ask_priv[i]));
    e.at(0x0AC + i, 1, opus_priv_byte(p.msg_assume_priv[i]));
  }
  e.at(0x0BC, 2, uint16_t(p.logon_time_limit));
  // The minimum logon baud is stored a second time, after its first place at 0x092. The 19200 that
  // follows is a constant with no source field, like the two 255s at 0x1BE and 0x1C0.
  e.at(0x0C0, 2, uint16_t(p.min_logon_baud));
  e.at(0x0C2, 2, 19200);
  for (size_t i = 0; i < 12; ++i) {
    const ClassEntry& c = p.class_table[i];
    size_t at = 0x0C4 + 14 * i;
    e.at(at, 1, opus_priv_byte(c.priv));
    // Only the low byte of the level's word is translated; the high byte follows the sign. Class 9
    // has level -2 here and is the one entry that expects 0xFF.
    e.at(at + 1, 1, c.priv < 0 ? 0xFF : 0);
    e.words(at + 2, std::array<int16_t, 6>{c.cume_time, c.call_time, c.file_limit, c.file_ratio,
                                            c.logon_baud, c.file_baud});
  }
  e.at(0x1BC, 2, uint16_t(p.upload_reward));
  e.at(0x1BE, 2, 255);
  e.at(0x1C0, 2, 255);
  const std::pair<size_t, uint16_t> heap[] = {
      {0x1EA, p.modem_busy},            {0x1EC, p.misc_path},
      {0x1EE, p.sys_path},              {0x1F0, p.temp_path},
      {0x1F2, p.net_info_path},         {0x1F8, p.outbound_path},
      {0x1FA, p.password_file},         {0x202, p.system_name},
      {0x204, p.sysop_name},            {0x206, p.time_format},
      {0x208, p.date_format},           {0x21A, p.logo_file},
      {0x21C, p.welcome_file},          {0x21E, p.newuser1_file},
      {0x220, p.newuser2_file},         {0x222, p.rookie_file},
      {0x224, p.line_editor_help_file}, {0x226, p.replacehelp_file},
      {0x228, p.inquirehelp_file},      {0x22A, p.locatehelp_file},
      {0x22C, p.contentshelp_file},     {0x22E, p.fse_help_file},
      {0x230, p.leaving_file},          {0x232, p.returning_file},
      {0x234, p.daylimit_file},         {0x236, p.timewarn_file},
      {0x238, p.tooslow_file},          {0x23A, p.xferbaud_file},
      {0x23C, p.msgareas_file},         {0x23E, p.fileareas_file},
      {0x246, p.quote_file},            {0x248, p.byebye_file},
      {0x24A, p.local_editor},          {0x24C, p.barricade_file},
      {0x26E, p.log_file},
  };
  for (auto [offset, value] : heap) e.at(offset, 2, value);
  for (size_t i = 0; i < 8; ++i) e.at(0x20A + 2 * i, 2, p.protocol_aux[i]);
  e.check(encode_record(opus17_from_prm(p)));
}

// Checks against literal bytes, whereas the test above computes its expectation with
// opus_priv_byte itself. Level -2 must give 0x10 0xFF and level 10 must give 0xD0 0x00.
TEST(Opus17Record, ClassEntriesCarryOpusBytes) {
  PrmRecord p = init_prm_record();
  p.class_table[0].priv = -2;
  p.class_table[1].priv = 10;
  std::vector<uint8_t> bytes = encode_record(opus17_from_prm(p));
  EXPECT_EQ(bytes[0x0C4], 0x10);
  EXPECT_EQ(bytes[0x0C5], 0xFF);
  EXPECT_EQ(bytes[0x0C4 + 14], 0xD0);
  EXPECT_EQ(bytes[0x0C5 + 14], 0x00);
}
