#pragma once
// The Opus version 17 parameter record (624 bytes), which the parameter heap follows in its
// file. Members named as a parameter-record field hold that field's value; the others say
// what they hold. Privilege levels are Opus privilege bytes here, heap fields heap offsets.
#include <array>
#include <cstdint>

#include "formats/record_layout.h"
#include "formats/prm_record.h"

// A class entry as version 17 keeps it: the level's Opus byte, then the high byte of the
// 16-bit level (0xFF for twit), then the limits unchanged. Its initial value is what an
// unused class entry becomes: level 0 (Opus byte 0x30) with the default limits.
struct Opus17ClassEntry {
  static constexpr size_t SIZE = 14;
  uint8_t priv = 0x30;
  uint8_t priv_high = 0;
  int16_t cume_time = ClassEntry{}.cume_time;
  int16_t call_time = ClassEntry{}.call_time;
  int16_t file_limit = ClassEntry{}.file_limit;
  int16_t file_ratio = ClassEntry{}.file_ratio;
  int16_t logon_baud = ClassEntry{}.logon_baud;
  int16_t file_baud = ClassEntry{}.file_baud;

  template <class R, class V>
  static void describe(R& r, V& v) {
    v.field({"priv", 0, FieldKind::OpusPriv}, r.priv);
    v.field({"priv_high", 1, FieldKind::Hex}, r.priv_high);
    v.field({"cume_time", 2}, r.cume_time);
    v.field({"call_time", 4}, r.call_time);
    v.field({"file_limit", 6}, r.file_limit);
    v.field({"file_ratio", 8}, r.file_ratio);
    v.field({"logon_baud", 10}, r.logon_baud);
    v.field({"file_baud", 12}, r.file_baud);
  }
};

struct Opus17PrmRecord {
  static constexpr size_t SIZE = 0x270;
  static constexpr uint8_t VERSION = 17;

  uint8_t version = 0;
  uint8_t task_number = 0;
  std::array<NetAddress, PRM_ADDRESS_COUNT> address{};
  uint8_t video_mode = 0;
  uint8_t local_output = 0;  // 1 when flags has 0x0001
  uint16_t carrier_mask = 0;
  uint16_t handshake_flags = 0;
  uint16_t top_baud = 0;
  int16_t com_port = 0;
  uint8_t multitasker = 0;
  // The fixed_ members hold the values Opus expects there, whatever the control file says.
  uint8_t fixed_085 = 0;
  uint8_t reserved_086 = 0;
  uint8_t fixed_087 = 0;
  std::array<uint8_t, 4> reserved_088{};
  uint8_t after_edit_exit = 0;
  uint8_t after_call_exit = 0;
  std::array<uint8_t, 4> reserved_08e{};
  int16_t min_logon_baud = 0;
  int16_t min_nontty_baud = 0;
  int16_t file_date_format = 0;
  uint8_t logon_priv = 0;
  uint8_t seenby_priv = 0;
  uint8_t ctla_priv = 0;
  uint8_t msg_fromfile_priv = 0;
  std::array<uint8_t, 16> msg_ask_priv{};
  std::array<uint8_t, 16> msg_assume_priv{};
  int16_t logon_time_limit = 0;
  uint16_t reserved_0be = 0;
  int16_t min_logon_baud_copy = 0;
  uint16_t fixed_0c2 = 0;
  std::array<Opus17ClassEntry, PRM_CLASS_COUNT> class_table{};
  std::array<uint8_t, 80> reserved_16c{};
  int16_t upload_reward = 0;
  uint16_t fixed_1be = 0;
  uint16_t fixed_1c0 = 0;
  std::array<uint8_t, 40> reserved_1c2{};
  uint16_t modem_busy = 0;
  uint16_t misc_path = 0;
  uint16_t sys_path = 0;
  uint16_t temp_path = 0;
  uint16_t net_info_path = 0;
  std::array<uint8_t, 4> reserved_1f4{};
  uint16_t outbound_path = 0;
  uint16_t password_file = 0;
  std::array<uint8_t, 6> reserved_1fc{};
  uint16_t system_name = 0;
  uint16_t sysop_name = 0;
  uint16_t time_format = 0;
  uint16_t date_format = 0;
  std::array<uint16_t, 8> protocol_aux{};
  uint16_t logo_file = 0;
  uint16_t welcome_file = 0;
  uint16_t newuser1_file = 0;
  uint16_t newuser2_file = 0;
  uint16_t rookie_file = 0;
  uint16_t line_editor_help_file = 0;
  uint16_t replacehelp_file = 0;
  uint16_t inquirehelp_file = 0;
  uint16_t locatehelp_file = 0;
  uint16_t contentshelp_file = 0;
  uint16_t fse_help_file = 0;
  uint16_t leaving_file = 0;
  uint16_t returning_file = 0;
  uint16_t daylimit_file = 0;
  uint16_t timewarn_file = 0;
  uint16_t tooslow_file = 0;
  uint16_t xferbaud_file = 0;
  uint16_t msgareas_file = 0;
  uint16_t fileareas_file = 0;
  std::array<uint8_t, 6> reserved_240{};
  uint16_t quote_file = 0;
  uint16_t byebye_file = 0;
  uint16_t local_editor = 0;
  uint16_t barricade_file = 0;
  std::array<uint8_t, 32> reserved_24e{};
  uint16_t log_file = 0;

  template <class R, class V>
  static void describe(R& r, V& v) {
    v.field({"version", 0x000}, r.version);
    v.field({"task_number", 0x001}, r.task_number);
    v.records({"address", 0x002}, r.address, NetAddress::SIZE,
              [](auto& s, auto& sv) { NetAddress::describe(s, sv); });
    v.field({"video_mode", 0x07A, FieldKind::Choice, prm_names::video_modes}, r.video_mode);
    v.field({"local_output", 0x07B}, r.local_output);
    v.field({"carrier_mask", 0x07C, FieldKind::Hex}, r.carrier_mask);
    v.field({"handshake_flags", 0x07E, FieldKind::Bits, prm_names::handshake_bits},
            r.handshake_flags);
    v.field({"top_baud", 0x080}, r.top_baud);
    v.field({"com_port", 0x082}, r.com_port);
    v.field({"multitasker", 0x084, FieldKind::Choice, prm_names::multitaskers}, r.multitasker);
    v.field({"fixed_085", 0x085}, r.fixed_085);
    v.field({"reserved_086", 0x086, FieldKind::Reserved}, r.reserved_086);
    v.field({"fixed_087", 0x087}, r.fixed_087);
    v.bytes({"reserved_088", 0x088, FieldKind::Reserved}, r.reserved_088);
    v.field({"after_edit_exit", 0x08C}, r.after_edit_exit);
    v.field({"after_call_exit", 0x08D}, r.after_call_exit);
    v.bytes({"reserved_08e", 0x08E, FieldKind::Reserved}, r.reserved_08e);
    v.field({"min_logon_baud", 0x092}, r.min_logon_baud);
    v.field({"min_nontty_baud", 0x094}, r.min_nontty_baud);
    v.field({"file_date_format", 0x096, FieldKind::Choice, prm_names::file_date_formats},
            r.file_date_format);
    v.field({"logon_priv", 0x098, FieldKind::OpusPriv}, r.logon_priv);
    v.field({"seenby_priv", 0x099, FieldKind::OpusPriv}, r.seenby_priv);
    v.field({"ctla_priv", 0x09A, FieldKind::OpusPriv}, r.ctla_priv);
    v.field({"msg_fromfile_priv", 0x09B, FieldKind::OpusPriv}, r.msg_fromfile_priv);
    v.field({"msg_ask_priv", 0x09C, FieldKind::OpusPriv}, r.msg_ask_priv);
    v.field({"msg_assume_priv", 0x0AC, FieldKind::OpusPriv}, r.msg_assume_priv);
    v.field({"logon_time_limit", 0x0BC}, r.logon_time_limit);
    v.field({"reserved_0be", 0x0BE, FieldKind::Reserved}, r.reserved_0be);
    v.field({"min_logon_baud_copy", 0x0C0}, r.min_logon_baud_copy);
    v.field({"fixed_0c2", 0x0C2}, r.fixed_0c2);
    v.records({"class_table", 0x0C4}, r.class_table, Opus17ClassEntry::SIZE,
              [](auto& s, auto& sv) { Opus17ClassEntry::describe(s, sv); });
    v.bytes({"reserved_16c", 0x16C, FieldKind::Reserved}, r.reserved_16c);
    v.field({"upload_reward", 0x1BC}, r.upload_reward);
    v.field({"fixed_1be", 0x1BE}, r.fixed_1be);
    v.field({"fixed_1c0", 0x1C0}, r.fixed_1c0);
    v.bytes({"reserved_1c2", 0x1C2, FieldKind::Reserved}, r.reserved_1c2);
    v.field({"modem_busy", 0x1EA, FieldKind::Heap}, r.modem_busy);
    v.field({"misc_path", 0x1EC, FieldKind::Heap}, r.misc_path);
    v.field({"sys_path", 0x1EE, FieldKind::Heap}, r.sys_path);
    v.field({"temp_path", 0x1F0, FieldKind::Heap}, r.temp_path);
    v.field({"net_info_path", 0x1F2, FieldKind::Heap}, r.net_info_path);
    v.bytes({"reserved_1f4", 0x1F4, FieldKind::Reserved}, r.reserved_1f4);
    v.field({"outbound_path", 0x1F8, FieldKind::Heap}, r.outbound_path);
    v.field({"password_file", 0x1FA, FieldKind::Heap}, r.password_file);
    v.bytes({"reserved_1fc", 0x1FC, FieldKind::Reserved}, r.reserved_1fc);
    v.field({"system_name", 0x202, FieldKind::Heap}, r.system_name);
    v.field({"sysop_name", 0x204, FieldKind::Heap}, r.sysop_name);
    v.field({"time_format", 0x206, FieldKind::Heap}, r.time_format);
    v.field({"date_format", 0x208, FieldKind::Heap}, r.date_format);
    v.field({"protocol_aux", 0x20A, FieldKind::Heap}, r.protocol_aux);
    v.field({"logo_file", 0x21A, FieldKind::Heap}, r.logo_file);
    v.field({"welcome_file", 0x21C, FieldKind::Heap}, r.welcome_file);
    v.field({"newuser1_file", 0x21E, FieldKind::Heap}, r.newuser1_file);
    v.field({"newuser2_file", 0x220, FieldKind::Heap}, r.newuser2_file);
    v.field({"rookie_file", 0x222, FieldKind::Heap}, r.rookie_file);
    v.field({"line_editor_help_file", 0x224, FieldKind::Heap}, r.line_editor_help_file);
    v.field({"replacehelp_file", 0x226, FieldKind::Heap}, r.replacehelp_file);
    v.field({"inquirehelp_file", 0x228, FieldKind::Heap}, r.inquirehelp_file);
    v.field({"locatehelp_file", 0x22A, FieldKind::Heap}, r.locatehelp_file);
    v.field({"contentshelp_file", 0x22C, FieldKind::Heap}, r.contentshelp_file);
    v.field({"fse_help_file", 0x22E, FieldKind::Heap}, r.fse_help_file);
    v.field({"leaving_file", 0x230, FieldKind::Heap}, r.leaving_file);
    v.field({"returning_file", 0x232, FieldKind::Heap}, r.returning_file);
    v.field({"daylimit_file", 0x234, FieldKind::Heap}, r.daylimit_file);
    v.field({"timewarn_file", 0x236, FieldKind::Heap}, r.timewarn_file);
    v.field({"tooslow_file", 0x238, FieldKind::Heap}, r.tooslow_file);
    v.field({"xferbaud_file", 0x23A, FieldKind::Heap}, r.xferbaud_file);
    v.field({"msgareas_file", 0x23C, FieldKind::Heap}, r.msgareas_file);
    v.field({"fileareas_file", 0x23E, FieldKind::Heap}, r.fileareas_file);
    v.bytes({"reserved_240", 0x240, FieldKind::Reserved}, r.reserved_240);
    v.field({"quote_file", 0x246, FieldKind::Heap}, r.quote_file);
    v.field({"byebye_file", 0x248, FieldKind::Heap}, r.byebye_file);
    v.field({"local_editor", 0x24A, FieldKind::Heap}, r.local_editor);
    v.field({"barricade_file", 0x24C, FieldKind::Heap}, r.barricade_file);
    v.bytes({"reserved_24e", 0x24E, FieldKind::Reserved}, r.reserved_24e);
    v.field({"log_file", 0x26E, FieldKind::Heap}, r.log_file);
  }
};

// The version 17 record of a compiled parameter record.
Opus17PrmRecord opus17_from_prm(const PrmRecord& prm);
