// The Opus version 14 parameter record made from the parameter record.
#include "formats/opus14_prm_record.h"

namespace {

// Log levels of the System "log mode" words; a numeric level sets none of Opus's three bytes.
constexpr uint8_t LOG_TERSE = 2;
constexpr uint8_t LOG_VERBOSE = 4;
constexpr uint8_t LOG_TRACE = 6;

uint8_t flag_byte(bool on) { return on ? 1 : 0; }

}  // namespace

// In the order of the record's layout; reserved members stay zero.
Opus14PrmRecord opus14_from_prm(const PrmRecord& p) {
  Opus14PrmRecord o;
  o.version = Opus14PrmRecord::VERSION;
  o.local_output = static_cast<uint8_t>(p.flags & 0x0001);
  o.multitasker = p.multitasker;
  o.snoop = static_cast<uint8_t>(p.flags & 0x0004);
  o.after_edit_exit = p.after_edit_exit;
  o.log_verbose = flag_byte(p.log_level == LOG_VERBOSE);
  o.log_terse = flag_byte(p.log_level == LOG_TERSE);
  o.log_trace = flag_byte(p.log_level == LOG_TRACE);
  o.task_number = p.task_number;
  o.after_call_exit = p.after_call_exit;
  o.kill_private = p.kill_private;
  o.carrier_mask = p.carrier_mask;
  o.handshake_flags = p.handshake_flags;
  o.ctla_priv = p.ctla_priv;
  o.top_baud = p.top_baud;
  o.min_logon_baud = p.min_logon_baud;
  o.min_nontty_baud = p.min_nontty_baud;
  o.com_port = p.com_port;
  o.logon_priv = p.logon_priv;
  o.file_date_format = p.file_date_format;
  o.seenby_priv = p.seenby_priv;
  o.msg_ask_priv = p.msg_ask_priv;
  o.msg_assume_priv = p.msg_assume_priv;
  o.msg_fromfile_priv = p.msg_fromfile_priv;
  o.reboot = static_cast<uint8_t>(p.flags & 0x0002);
  o.video_mode = p.video_mode;
  o.logon_time_limit = p.logon_time_limit;
  o.log_echomail = flag_byte((p.flags & 0x0040) != 0);
  o.zone = p.address[0].zone;
  o.class_table = p.class_table;
  for (size_t i = 0; i < PRM_ADDRESS_COUNT; ++i)
    o.node_net[i] = OpusNodeNet{p.address[i].node, p.address[i].net};
  o.time_format = p.time_format;
  o.date_format = p.date_format;
  o.misc_path = p.misc_path;
  o.sys_path = p.sys_path;
  o.password_file = p.password_file;
  o.net_info_path = p.net_info_path;
  o.logo_file = p.logo_file;
  o.welcome_file = p.welcome_file;
  o.quote_file = p.quote_file;
  o.newuser1_file = p.newuser1_file;
  o.newuser2_file = p.newuser2_file;
  o.rookie_file = p.rookie_file;
  o.application_file = p.application_file;
  o.line_editor_help_file = p.line_editor_help_file;
  o.replacehelp_file = p.replacehelp_file;
  o.inquirehelp_file = p.inquirehelp_file;
  o.locatehelp_file = p.locatehelp_file;
  o.contentshelp_file = p.contentshelp_file;
  o.leaving_file = p.leaving_file;
  o.returning_file = p.returning_file;
  o.daylimit_file = p.daylimit_file;
  o.timewarn_file = p.timewarn_file;
  o.sysop_name = p.sysop_name;
  o.tooslow_file = p.tooslow_file;
  o.xferbaud_file = p.xferbaud_file;
  o.msgareas_file = p.msgareas_file;
  o.fileareas_file = p.fileareas_file;
  o.byebye_file = p.byebye_file;
  for (size_t i = 0; i < o.protocol_aux.size(); ++i) o.protocol_aux[i] = p.protocol_aux[i];
  o.local_editor = p.local_editor;
  o.outbound_path = p.outbound_path;
  o.barricade_file = p.barricade_file;
  o.fse_help_file = p.fse_help_file;
  o.temp_path = p.temp_path;
  o.modem_busy = p.modem_busy;
  o.system_name = p.system_name;
  o.log_file = p.log_file;
  return o;
}
