#pragma once
// The Opus version 14 parameter record (485 bytes), which the parameter heap follows in its
// file. Members named as a parameter-record field hold that field's value; the others say
// what they hold. Privilege levels are 16-bit levels here, heap fields are heap offsets.
#include <array>
#include <cstdint>

#include "formats/record_layout.h"
#include "formats/prm_record.h"

// One address as version 14 keeps it: node first, then net.
struct OpusNodeNet {
  static constexpr size_t SIZE = 4;
  uint16_t node = 0;
  uint16_t net = 0;

  template <class R, class V>
  static void describe(R& r, V& v) {
    v.field({"node", 0}, r.node);
    v.field({"net", 2}, r.net);
  }
};

struct Opus14PrmRecord {
  static constexpr size_t SIZE = 0x1E5;
  static constexpr uint8_t VERSION = 14;

  uint8_t version = 0;
  uint8_t local_output = 0;  // flags 0x0001
  std::array<uint8_t, 8> reserved_002{};
  uint8_t multitasker = 0;
  uint8_t snoop = 0;  // flags 0x0004
  uint8_t after_edit_exit = 0;
  uint8_t log_verbose = 0;
  uint8_t log_terse = 0;
  uint8_t log_trace = 0;
  uint8_t reserved_010 = 0;
  uint8_t task_number = 0;
  uint8_t after_call_exit = 0;
  std::array<uint8_t, 3> reserved_013{};
  uint8_t kill_private = 0;
  std::array<uint8_t, 5> reserved_017{};
  uint16_t carrier_mask = 0;
  uint16_t handshake_flags = 0;
  int16_t ctla_priv = 0;
  uint16_t top_baud = 0;
  int16_t min_logon_baud = 0;
  int16_t min_nontty_baud = 0;
  int16_t com_port = 0;
  int16_t logon_priv = 0;
  int16_t file_date_format = 0;
  int16_t seenby_priv = 0;
  std::array<int16_t, 16> msg_ask_priv{};
  std::array<int16_t, 16> msg_assume_priv{};
  int16_t msg_fromfile_priv = 0;
  uint8_t reboot = 0;  // flags 0x0002
  uint8_t video_mode = 0;
  std::array<uint8_t, 8> reserved_074{};
  int16_t logon_time_limit = 0;
  uint16_t reserved_07e = 0;
  uint8_t log_echomail = 0;  // flags 0x0040
  uint16_t zone = 0;         // of the first address
  uint16_t reserved_083 = 0;
  std::array<ClassEntry, PRM_CLASS_COUNT> class_table{};
  std::array<OpusNodeNet, PRM_ADDRESS_COUNT> node_net{};
  std::array<uint8_t, 6> reserved_169{};
  uint16_t time_format = 0;
  uint16_t date_format = 0;
  uint16_t misc_path = 0;
  std::array<uint8_t, 4> reserved_175{};
  uint16_t sys_path = 0;
  uint16_t password_file = 0;
  uint16_t net_info_path = 0;
  uint16_t reserved_17f = 0;
  uint16_t logo_file = 0;
  uint16_t welcome_file = 0;
  std::array<uint8_t, 4> reserved_185{};
  uint16_t quote_file = 0;
  std::array<uint8_t, 4> reserved_18b{};
  uint16_t newuser1_file = 0;
  uint16_t newuser2_file = 0;
  uint16_t rookie_file = 0;
  uint16_t application_file = 0;
  uint16_t reserved_197 = 0;
  uint16_t line_editor_help_file = 0;
  uint16_t replacehelp_file = 0;
  uint16_t inquirehelp_file = 0;
  uint16_t locatehelp_file = 0;
  uint16_t contentshelp_file = 0;
  uint16_t leaving_file = 0;
  uint16_t returning_file = 0;
  uint16_t daylimit_file = 0;
  uint16_t timewarn_file = 0;
  uint16_t sysop_name = 0;
  uint16_t tooslow_file = 0;
  uint16_t xferbaud_file = 0;
  uint16_t msgareas_file = 0;
  uint16_t fileareas_file = 0;
  uint16_t reserved_1b5 = 0;
  uint16_t byebye_file = 0;
  std::array<uint16_t, 8> protocol_aux{};
  uint16_t local_editor = 0;
  uint16_t reserved_1cb = 0;
  uint16_t outbound_path = 0;
  uint16_t barricade_file = 0;
  std::array<uint8_t, 8> reserved_1d1{};
  uint16_t fse_help_file = 0;
  uint16_t temp_path = 0;
  uint16_t modem_busy = 0;
  uint16_t system_name = 0;
  uint16_t reserved_1e1 = 0;
  uint16_t log_file = 0;

  template <class R, class V>
  static void describe(R& r, V& v) {
    v.field({"version", 0x000}, r.version);
    v.field({"local_output", 0x001}, r.local_output);
    v.bytes({"reserved_002", 0x002, FieldKind::Reserved}, r.reserved_002);
    v.field({"multitasker", 0x00A, FieldKind::Choice, prm_names::multitaskers}, r.multitasker);
    v.field({"snoop", 0x00B}, r.snoop);
    v.field({"after_edit_exit", 0x00C}, r.after_edit_exit);
    v.field({"log_verbose", 0x00D}, r.log_verbose);
    v.field({"log_terse", 0x00E}, r.log_terse);
    v.field({"log_trace", 0x00F}, r.log_trace);
    v.field({"reserved_010", 0x010, FieldKind::Reserved}, r.reserved_010);
    v.field({"task_number", 0x011}, r.task_number);
    v.field({"after_call_exit", 0x012}, r.after_call_exit);
    v.bytes({"reserved_013", 0x013, FieldKind::Reserved}, r.reserved_013);
    v.field({"kill_private", 0x016, FieldKind::Choice, prm_names::kill_private_modes},
            r.kill_private);
    v.bytes({"reserved_017", 0x017, FieldKind::Reserved}, r.reserved_017);
    v.field({"carrier_mask", 0x01C, FieldKind::Hex}, r.carrier_mask);
    v.field({"handshake_flags", 0x01E, FieldKind::Bits, prm_names::handshake_bits},
            r.handshake_flags);
    v.field({"ctla_priv", 0x020, FieldKind::Priv}, r.ctla_priv);
    v.field({"top_baud", 0x022}, r.top_baud);
    v.field({"min_logon_baud", 0x024}, r.min_logon_baud);
    v.field({"min_nontty_baud", 0x026}, r.min_nontty_baud);
    v.field({"com_port", 0x028}, r.com_port);
    v.field({"logon_priv", 0x02A, FieldKind::Priv}, r.logon_priv);
    v.field({"file_date_format", 0x02C, FieldKind::Choice, prm_names::file_date_formats},
            r.file_date_format);
    v.field({"seenby_priv", 0x02E, FieldKind::Priv}, r.seenby_priv);
    v.field({"msg_ask_priv", 0x030, FieldKind::Priv}, r.msg_ask_priv);
    v.field({"msg_assume_priv", 0x050, FieldKind::Priv}, r.msg_assume_priv);
    v.field({"msg_fromfile_priv", 0x070, FieldKind::Priv}, r.msg_fromfile_priv);
    v.field({"reboot", 0x072}, r.reboot);
    v.field({"video_mode", 0x073, FieldKind::Choice, prm_names::video_modes}, r.video_mode);
    v.bytes({"reserved_074", 0x074, FieldKind::Reserved}, r.reserved_074);
    v.field({"logon_time_limit", 0x07C}, r.logon_time_limit);
    v.field({"reserved_07e", 0x07E, FieldKind::Reserved}, r.reserved_07e);
    v.field({"log_echomail", 0x080}, r.log_echomail);
    v.field({"zone", 0x081}, r.zone);
    v.field({"reserved_083", 0x083, FieldKind::Reserved}, r.reserved_083);
    v.records({"class_table", 0x085}, r.class_table, ClassEntry::SIZE,
              [](auto& s, auto& sv) { ClassEntry::describe(s, sv); });
    v.records({"node_net", 0x12D}, r.node_net, OpusNodeNet::SIZE,
              [](auto& s, auto& sv) { OpusNodeNet::describe(s, sv); });
    v.bytes({"reserved_169", 0x169, FieldKind::Reserved}, r.reserved_169);
    v.field({"time_format", 0x16F, FieldKind::Heap}, r.time_format);
    v.field({"date_format", 0x171, FieldKind::Heap}, r.date_format);
    v.field({"misc_path", 0x173, FieldKind::Heap}, r.misc_path);
    v.bytes({"reserved_175", 0x175, FieldKind::Reserved}, r.reserved_175);
    v.field({"sys_path", 0x179, FieldKind::Heap}, r.sys_path);
    v.field({"password_file", 0x17B, FieldKind::Heap}, r.password_file);
    v.field({"net_info_path", 0x17D, FieldKind::Heap}, r.net_info_path);
    v.field({"reserved_17f", 0x17F, FieldKind::Reserved}, r.reserved_17f);
    v.field({"logo_file", 0x181, FieldKind::Heap}, r.logo_file);
    v.field({"welcome_file", 0x183, FieldKind::Heap}, r.welcome_file);
    v.bytes({"reserved_185", 0x185, FieldKind::Reserved}, r.reserved_185);
    v.field({"quote_file", 0x189, FieldKind::Heap}, r.quote_file);
    v.bytes({"reserved_18b", 0x18B, FieldKind::Reserved}, r.reserved_18b);
    v.field({"newuser1_file", 0x18F, FieldKind::Heap}, r.newuser1_file);
    v.field({"newuser2_file", 0x191, FieldKind::Heap}, r.newuser2_file);
    v.field({"rookie_file", 0x193, FieldKind::Heap}, r.rookie_file);
    v.field({"application_file", 0x195, FieldKind::Heap}, r.application_file);
    v.field({"reserved_197", 0x197, FieldKind::Reserved}, r.reserved_197);
    v.field({"line_editor_help_file", 0x199, FieldKind::Heap}, r.line_editor_help_file);
    v.field({"replacehelp_file", 0x19B, FieldKind::Heap}, r.replacehelp_file);
    v.field({"inquirehelp_file", 0x19D, FieldKind::Heap}, r.inquirehelp_file);
    v.field({"locatehelp_file", 0x19F, FieldKind::Heap}, r.locatehelp_file);
    v.field({"contentshelp_file", 0x1A1, FieldKind::Heap}, r.contentshelp_file);
    v.field({"leaving_file", 0x1A3, FieldKind::Heap}, r.leaving_file);
    v.field({"returning_file", 0x1A5, FieldKind::Heap}, r.returning_file);
    v.field({"daylimit_file", 0x1A7, FieldKind::Heap}, r.daylimit_file);
    v.field({"timewarn_file", 0x1A9, FieldKind::Heap}, r.timewarn_file);
    v.field({"sysop_name", 0x1AB, FieldKind::Heap}, r.sysop_name);
    v.field({"tooslow_file", 0x1AD, FieldKind::Heap}, r.tooslow_file);
    v.field({"xferbaud_file", 0x1AF, FieldKind::Heap}, r.xferbaud_file);
    v.field({"msgareas_file", 0x1B1, FieldKind::Heap}, r.msgareas_file);
    v.field({"fileareas_file", 0x1B3, FieldKind::Heap}, r.fileareas_file);
    v.field({"reserved_1b5", 0x1B5, FieldKind::Reserved}, r.reserved_1b5);
    v.field({"byebye_file", 0x1B7, FieldKind::Heap}, r.byebye_file);
    v.field({"protocol_aux", 0x1B9, FieldKind::Heap}, r.protocol_aux);
    v.field({"local_editor", 0x1C9, FieldKind::Heap}, r.local_editor);
    v.field({"reserved_1cb", 0x1CB, FieldKind::Reserved}, r.reserved_1cb);
    v.field({"outbound_path", 0x1CD, FieldKind::Heap}, r.outbound_path);
    v.field({"barricade_file", 0x1CF, FieldKind::Heap}, r.barricade_file);
    v.bytes({"reserved_1d1", 0x1D1, FieldKind::Reserved}, r.reserved_1d1);
    v.field({"fse_help_file", 0x1D9, FieldKind::Heap}, r.fse_help_file);
    v.field({"temp_path", 0x1DB, FieldKind::Heap}, r.temp_path);
    v.field({"modem_busy", 0x1DD, FieldKind::Heap}, r.modem_busy);
    v.field({"system_name", 0x1DF, FieldKind::Heap}, r.system_name);
    v.field({"reserved_1e1", 0x1E1, FieldKind::Reserved}, r.reserved_1e1);
    v.field({"log_file", 0x1E3, FieldKind::Heap}, r.log_file);
  }
};

// The version 14 record of a compiled parameter record.
Opus14PrmRecord opus14_from_prm(const PrmRecord& prm);
