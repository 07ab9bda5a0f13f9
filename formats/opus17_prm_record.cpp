// The Opus version 17 parameter record made from the parameter record.
#include "formats/opus17_prm_record.h"

#include "formats/opus_priv.h"

namespace {

template <size_t N>
std::array<uint8_t, N> opus_priv_bytes(const std::array<int16_t, N>& levels) {
  std::array<uint8_t, N> bytes{};
  for (size_t i = 0; i < N; ++i) bytes[i] = opus_priv_byte(levels[i]);
  return bytes;
}

Opus17ClassEntry opus17_class_entry(const ClassEntry& c) {
  return Opus17ClassEntry{opus_priv_byte(c.priv),
                          static_cast<uint8_t>(static_cast<uint16_t>(c.priv) >> 8),
                          c.cume_time,
                          c.call_time,
                          c.file_limit,
                          c.file_ratio,
                          c.logon_baud,
                          c.file_baud};
}

}  // namespace

// In the order of the record's layout; reserved members stay zero.
Opus17PrmRecord opus17_from_prm(const PrmRecord& p) {
  Opus17PrmRecord o;
  o.version = Opus17PrmRecord::VERSION;
  o.task_number = p.task_number;
  o.address = p.address;
  o.video_mode = p.video_mode;
  o.local_output = (p.flags & 0x0001) != 0 ? 1 : 0;
  o.carrier_mask = p.carrier_mask;
  o.handshake_flags = p.handshake_flags;
  o.top_baud = p.top_baud;
  o.com_port = p.com_port;
  o.multitasker = p.multitasker;
  o.fixed_085 = 1;
  o.fixed_087 = 1;
  o.after_edit_exit = p.after_edit_exit;
  o.after_call_exit = p.after_call_exit;
  o.min_logon_baud = p.min_logon_baud;
  o.min_nontty_baud = p.min_nontty_baud;
  o.file_date_format = p.file_date_format;
  o.logon_priv = opus_priv_byte(p.logon_priv);
  o.seenby_priv = opus_priv_byte(p.seenby_priv);
  o.ctla_priv = opus_priv_byte(p.ctla_priv);
  o.msg_fromfile_priv = opus_priv_byte(p.msg_fromfile_priv);
  o.msg_ask_priv = opus_priv_bytes(p.msg_ask_priv);
  o.msg_assume_priv = opus_priv_bytes(p.msg_assume_priv);
  o.logon_time_limit = p.logon_time_limit;
  o.min_logon_baud_copy = p.min_logon_baud;
  o.fixed_0c2 = 19200;
  for (size_t i = 0; i < PRM_CLASS_COUNT; ++i) o.class_table[i] = opus17_class_entry(p.class_table[i]);
  o.upload_reward = p.upload_reward;
  o.fixed_1be = 255;
  o.fixed_1c0 = 255;
  o.modem_busy = p.modem_busy;
  o.misc_path = p.misc_path;
  o.sys_path = p.sys_path;
  o.temp_path = p.temp_path;
  o.net_info_path = p.net_info_path;
  o.outbound_path = p.outbound_path;
  o.password_file = p.password_file;
  o.system_name = p.system_name;
  o.sysop_name = p.sysop_name;
  o.time_format = p.time_format;
  o.date_format = p.date_format;
  for (size_t i = 0; i < o.protocol_aux.size(); ++i) o.protocol_aux[i] = p.protocol_aux[i];
  o.logo_file = p.logo_file;
  o.welcome_file = p.welcome_file;
  o.newuser1_file = p.newuser1_file;
  o.newuser2_file = p.newuser2_file;
  o.rookie_file = p.rookie_file;
  o.line_editor_help_file = p.line_editor_help_file;
  o.replacehelp_file = p.replacehelp_file;
  o.inquirehelp_file = p.inquirehelp_file;
  o.locatehelp_file = p.locatehelp_file;
  o.contentshelp_file = p.contentshelp_file;
  o.fse_help_file = p.fse_help_file;
  o.leaving_file = p.leaving_file;
  o.returning_file = p.returning_file;
  o.daylimit_file = p.daylimit_file;
  o.timewarn_file = p.timewarn_file;
  o.tooslow_file = p.tooslow_file;
  o.xferbaud_file = p.xferbaud_file;
  o.msgareas_file = p.msgareas_file;
  o.fileareas_file = p.fileareas_file;
  o.quote_file = p.quote_file;
  o.byebye_file = p.byebye_file;
  o.local_editor = p.local_editor;
  o.barricade_file = p.barricade_file;
  o.log_file = p.log_file;
  return o;
}
