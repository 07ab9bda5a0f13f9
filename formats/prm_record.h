#pragma once
// The parameter record: the fixed 795-byte head of the parameter file. Every text setting is
// a 16-bit offset into the parameter heap that follows it (0 means not set).
#include <array>
#include <cstdint>

#include "formats/prm_flags.h"
#include "formats/record_layout.h"

// Names of the values and bits of the record's coded fields, in the control file's words.
namespace prm_names {
inline constexpr ValueName video_modes[] = {
    {0, "dos"}, {1, "fossil"}, {2, "ibm"}, {3, "fast"}, {4, "bios"}};
inline constexpr ValueName multitaskers[] = {{0, "none"},      {0xFF, "auto"},     {1, "doubledos"},
                                             {2, "desqview"},  {3, "topview"},     {4, "multilink"},
                                             {5, "mswindows"}, {7, "pc-mos"}};
inline constexpr ValueName nodelist_versions[] = {{5, "5"}, {6, "6"}, {7, "7"}, {0x20, "fd"}};
inline constexpr ValueName kill_private_modes[] = {{0, "never"}, {1, "ask"}, {2, "always"}};
inline constexpr ValueName file_date_formats[] = {
    {0, "mm-dd-yy"}, {1, "dd-mm-yy"}, {2, "yy-mm-dd"}, {3, "yymmdd"}, {0xFFFF, "none"}};
inline constexpr ValueName charsets[] = {{0, "none"}, {1, "swedish"}, {2, "chinese"}};
inline constexpr ValueName handshake_bits[] = {
    {HANDSHAKE_XON, "xon"}, {HANDSHAKE_CTS, "cts"}, {HANDSHAKE_DSR, "dsr"}};
inline constexpr ValueName protocol_flag_bits[] = {{PRM_PROTOCOL_BATCH, "batch"},
                                                   {PRM_PROTOCOL_ERRORLEVEL, "errorlevel"}};
inline constexpr ValueName flag_bits[] = {
    {FLAG_OUTPUT_LOCAL, "output local"},
    {FLAG_REBOOT, "reboot"},
    {FLAG_SNOOP, "snoop"},
    {FLAG_NO_REALNAME, "no realname"},
    {FLAG_DOS_CLOSE, "dos close"},
    {FLAG_SEND_BREAK, "send break"},
    {FLAG_LOG_ECHOMAIL, "log echomail"},
    {FLAG_EDIT_DISABLE_USERLIST, "edit disable userlist"},
    {FLAG_EDIT_DISABLE_ORVED, "edit disable orved"},
    {FLAG_FILE_DATE_AUTOMATIC, "file date automatic"},
    {FLAG_STATUSLINE, "statusline"},
    {FLAG_ASK_PHONE, "ask phone"},
    {FLAG_UNUSED, "bit 0x1000"},
    {FLAG_COMPATIBLE, "compatible"},
    {FLAG_ALIAS_SYSTEM, "alias system"},
    {FLAG_ASK_ALIAS, "ask alias"}};
inline constexpr ValueName flag2_bits[] = {
    {FLAG2_GATE, "gate"},
    {FLAG2_IBM_SNOW, "video ibm/snow"},
    {FLAG2_ARROW, "arrow"},
    {FLAG2_LOCAL_INPUT, "local input"},
    {FLAG2_NO, "no"},
    {FLAG2_CHAT_CAPTURE, "chat capture"},
    {FLAG2_NO_CRITICAL, "no critical"},
    {FLAG2_DUPES, "upload check dupes"},
    {FLAG2_DUPES_EXTENSION, "upload check dupes extension"},
    {FLAG2_GLOBAL, "global"},
    {FLAG2_SINGLE, "single"}};
}  // namespace prm_names

struct NetAddress {
  static constexpr size_t SIZE = 8;
  uint16_t zone = 0;
  uint16_t net = 0;
  uint16_t node = 0;
  uint16_t point = 0;

  template <class R, class V>
  static void describe(R& r, V& v) {
    v.field({"zone", 0}, r.zone);
    v.field({"net", 2}, r.net);
    v.field({"node", 4}, r.node);
    v.field({"point", 6}, r.point);
  }
};

struct ClassEntry {
  static constexpr size_t SIZE = 14;
  int16_t priv = 0;
  int16_t cume_time = 60;
  int16_t call_time = 60;
  int16_t file_limit = 400;
  int16_t file_ratio = 0;
  int16_t logon_baud = 300;
  int16_t file_baud = 300;

  template <class R, class V>
  static void describe(R& r, V& v) {
    v.field({"priv", 0, FieldKind::Priv}, r.priv);
    v.field({"cume_time", 2}, r.cume_time);
    v.field({"call_time", 4}, r.call_time);
    v.field({"file_limit", 6}, r.file_limit);
    v.field({"file_ratio", 8}, r.file_ratio);
    v.field({"logon_baud", 10}, r.logon_baud);
    v.field({"file_baud", 12}, r.file_baud);
  }
};

constexpr size_t PRM_CLASS_COUNT = 12;
constexpr size_t PRM_ADDRESS_COUNT = 15;
constexpr size_t PRM_LANGUAGE_COUNT = 8;
constexpr size_t PRM_PROTOCOL_COUNT = 16;

struct PrmRecord {
  static constexpr size_t SIZE = 0x031B;

  uint8_t record_id = 0;
  uint8_t prm_version = 0;
  uint16_t record_length = 0;
  uint8_t task_number = 0;
  int16_t com_port = 0;
  uint8_t yell_enabled = 0;
  uint8_t video_mode = 0;
  uint8_t log_level = 0;
  uint16_t top_baud = 0;
  uint8_t multitasker = 0;
  uint8_t nodelist_version = 0;
  int16_t userlist_lowest_priv = 0;
  int16_t userlist_highest_priv = 0;
  uint8_t after_call_exit = 0;
  uint8_t after_edit_exit = 0;
  uint8_t after_echomail_exit = 0;
  uint8_t after_local_exit = 0;
  uint16_t carrier_mask = 0;
  uint16_t handshake_flags = 0;
  int16_t logon_priv = 0;
  int16_t logon_time_limit = 0;
  int16_t min_logon_baud = 0;
  int16_t min_nontty_baud = 0;
  uint8_t kill_private = 0;
  int16_t ctla_priv = 0;
  int16_t seenby_priv = 0;
  int16_t private_msg_priv = 0;
  std::array<int16_t, 16> msg_ask_priv{};
  std::array<int16_t, 16> msg_assume_priv{};
  int16_t msg_fromfile_priv = 0;
  std::array<uint8_t, 4> reserved_06b{};
  int16_t unlisted_priv = 0;
  int16_t unlisted_cost = 0;
  int16_t mailchecker_reply_priv = 0;
  int16_t mailchecker_kill_priv = 0;
  int16_t file_date_format = 0;
  int16_t filesbbs_download_priv = 0;
  int16_t upload_bbs_priv = 0;
  int32_t upload_space_free = 0;
  int16_t upload_reward = 0;
  int16_t ratio_threshold = 0;
  std::array<uint8_t, 4> reserved_085{};
  std::array<NetAddress, 15> address{};
  std::array<uint8_t, 60> reserved_101{};
  std::array<ClassEntry, 12> class_table{};
  int16_t protocol_exit_errorlevel = 0;
  std::array<uint8_t, 16> protocol_flags{};
  uint16_t flags = 0;
  uint16_t flags2 = 0;
  std::array<uint8_t, 4> reserved_1fb{};
  std::array<uint8_t, 4> save_dirs_drives{};
  uint8_t filelist_margin = 0;
  uint8_t reserved_204 = 0;
  uint16_t lang_largest_a = 0;
  uint16_t lang_largest_b = 0;
  uint8_t lang_count = 0;
  uint8_t reserved_20a = 0;
  uint16_t lang_largest_c_bytes = 0;
  uint16_t lang_largest_d = 0;
  uint16_t lang_first_e_bytes = 0;
  uint16_t lang_first_f = 0;
  uint8_t input_value = 0;
  uint8_t charset = 0;
  int16_t reader_message_limit = 0;
  std::array<uint8_t, 12> reserved_217{};
  uint16_t sysop_name = 0;
  uint16_t system_name = 0;
  uint16_t modem_busy = 0;
  uint16_t sys_path = 0;
  uint16_t misc_path = 0;
  uint16_t net_info_path = 0;
  uint16_t temp_path = 0;
  uint16_t ipc_path = 0;
  uint16_t password_file = 0;
  uint16_t log_file = 0;
  uint16_t chat_program = 0;
  uint16_t beginchat_file = 0;
  uint16_t endchat_file = 0;
  uint16_t local_editor = 0;
  uint16_t notfound_file = 0;
  uint16_t outbound_path = 0;
  uint16_t logo_file = 0;
  uint16_t badlogon_file = 0;
  uint16_t welcome_file = 0;
  uint16_t quote_file = 0;
  uint16_t newuser1_file = 0;
  uint16_t newuser2_file = 0;
  uint16_t rookie_file = 0;
  uint16_t application_file = 0;
  uint16_t byebye_file = 0;
  uint16_t leaving_file = 0;
  uint16_t returning_file = 0;
  uint16_t daylimit_file = 0;
  uint16_t timewarn_file = 0;
  uint16_t tooslow_file = 0;
  uint16_t barricade_file = 0;
  uint16_t shell_leaving_file = 0;
  uint16_t shell_returning_file = 0;
  uint16_t cant_enter_area_file = 0;
  uint16_t reserved_267 = 0;
  uint16_t xferbaud_file = 0;
  uint16_t fileareas_file = 0;
  uint16_t nospace_file = 0;
  uint16_t filename_format_file = 0;
  uint16_t upload_log_file = 0;
  uint16_t file_header_format = 0;
  uint16_t file_format = 0;
  uint16_t file_footer_format = 0;
  uint16_t protocoldump_file = 0;
  uint16_t msgareas_file = 0;
  uint16_t echotoss_file = 0;
  uint16_t nomail_file = 0;
  uint16_t msg_header_format = 0;
  uint16_t msg_format = 0;
  uint16_t msg_footer_format = 0;
  uint16_t line_editor_help_file = 0;
  uint16_t replacehelp_file = 0;
  uint16_t inquirehelp_file = 0;
  uint16_t locatehelp_file = 0;
  uint16_t contentshelp_file = 0;
  uint16_t fse_help_file = 0;
  uint16_t scanhelp_file = 0;
  uint16_t listhelp_file = 0;
  std::array<uint16_t, 16> protocol_aux{};
  std::array<uint16_t, 16> protocol_name{};
  uint16_t time_format = 0;
  uint16_t date_format = 0;
  uint16_t area_data_file = 0;
  uint16_t area_index_file = 0;
  uint16_t menu_path = 0;
  uint16_t first_menu = 0;
  uint16_t edit_menu = 0;
  uint16_t area_change_keys = 0;
  uint16_t tunes_file = 0;
  uint16_t lang_path = 0;
  std::array<uint16_t, 8> lang_name{};
  uint16_t modem_init = 0;
  uint16_t modem_ring = 0;
  uint16_t modem_answer = 0;
  uint16_t modem_connect = 0;
  uint16_t highest_msg_area = 0;
  uint16_t first_msg_area = 0;
  uint16_t highest_file_area = 0;
  uint16_t first_file_area = 0;
  uint16_t fidouser_file = 0;
  uint16_t comment_area = 0;
  uint16_t reader_archivers_file = 0;
  uint16_t reader_packet_name = 0;
  uint16_t reader_work_path = 0;
  uint16_t reader_phone = 0;
  uint16_t virus_check_program = 0;
  uint16_t protocol_ctl_file = 0;

  // Not part of the file: how many class_table entries are in use.
  uint8_t classes_in_use = 0;

  template <class R, class V>
  static void describe(R& r, V& v) {
    using namespace prm_names;
    v.field({"record_id", 0x000, FieldKind::Hex}, r.record_id);
    v.field({"prm_version", 0x001, FieldKind::Number}, r.prm_version);
    v.field({"record_length", 0x002, FieldKind::Number}, r.record_length);
    v.field({"task_number", 0x004, FieldKind::Number}, r.task_number);
    v.field({"com_port", 0x005, FieldKind::Number}, r.com_port);
    v.field({"yell_enabled", 0x007, FieldKind::Number}, r.yell_enabled);
    v.field({"video_mode", 0x008, FieldKind::Choice, video_modes}, r.video_mode);
    v.field({"log_level", 0x009, FieldKind::Number}, r.log_level);
    v.field({"top_baud", 0x00A, FieldKind::Number}, r.top_baud);
    v.field({"multitasker", 0x00C, FieldKind::Choice, multitaskers}, r.multitasker);
    v.field({"nodelist_version", 0x00D, FieldKind::Choice, nodelist_versions}, r.nodelist_version);
    v.field({"userlist_lowest_priv", 0x00E, FieldKind::Priv}, r.userlist_lowest_priv);
    v.field({"userlist_highest_priv", 0x010, FieldKind::Priv}, r.userlist_highest_priv);
    v.field({"after_call_exit", 0x012, FieldKind::Number}, r.after_call_exit);
    v.field({"after_edit_exit", 0x013, FieldKind::Number}, r.after_edit_exit);
    v.field({"after_echomail_exit", 0x014, FieldKind::Number}, r.after_echomail_exit);
    v.field({"after_local_exit", 0x015, FieldKind::Number}, r.after_local_exit);
    v.field({"carrier_mask", 0x016, FieldKind::Hex}, r.carrier_mask);
    v.field({"handshake_flags", 0x018, FieldKind::Bits, handshake_bits}, r.handshake_flags);
    v.field({"logon_priv", 0x01A, FieldKind::Priv}, r.logon_priv);
    v.field({"logon_time_limit", 0x01C, FieldKind::Number}, r.logon_time_limit);
    v.field({"min_logon_baud", 0x01E, FieldKind::Number}, r.min_logon_baud);
    v.field({"min_nontty_baud", 0x020, FieldKind::Number}, r.min_nontty_baud);
    v.field({"kill_private", 0x022, FieldKind::Choice, kill_private_modes}, r.kill_private);
    v.field({"ctla_priv", 0x023, FieldKind::Priv}, r.ctla_priv);
    v.field({"seenby_priv", 0x025, FieldKind::Priv}, r.seenby_priv);
    v.field({"private_msg_priv", 0x027, FieldKind::Priv}, r.private_msg_priv);
    v.field({"msg_ask_priv", 0x029, FieldKind::Priv}, r.msg_ask_priv);
    v.field({"msg_assume_priv", 0x049, FieldKind::Priv}, r.msg_assume_priv);
    v.field({"msg_fromfile_priv", 0x069, FieldKind::Priv}, r.msg_fromfile_priv);
    v.bytes({"reserved_06b", 0x06B, FieldKind::Reserved}, r.reserved_06b);
    v.field({"unlisted_priv", 0x06F, FieldKind::Priv}, r.unlisted_priv);
    v.field({"unlisted_cost", 0x071, FieldKind::Number}, r.unlisted_cost);
    v.field({"mailchecker_reply_priv", 0x073, FieldKind::Priv}, r.mailchecker_reply_priv);
    v.field({"mailchecker_kill_priv", 0x075, FieldKind::Priv}, r.mailchecker_kill_priv);
    v.field({"file_date_format", 0x077, FieldKind::Choice, file_date_formats}, r.file_date_format);
    v.field({"filesbbs_download_priv", 0x079, FieldKind::Priv}, r.filesbbs_download_priv);
    v.field({"upload_bbs_priv", 0x07B, FieldKind::Priv}, r.upload_bbs_priv);
    v.field({"upload_space_free", 0x07D, FieldKind::Number}, r.upload_space_free);
    v.field({"upload_reward", 0x081, FieldKind::Number}, r.upload_reward);
    v.field({"ratio_threshold", 0x083, FieldKind::Number}, r.ratio_threshold);
    v.bytes({"reserved_085", 0x085, FieldKind::Reserved}, r.reserved_085);
    v.records({"address", 0x089, FieldKind::Number}, r.address, NetAddress::SIZE, [](auto& s, auto& sv) { NetAddress::describe(s, sv); });
    v.bytes({"reserved_101", 0x101, FieldKind::Reserved}, r.reserved_101);
    v.records({"class_table", 0x13D, FieldKind::Number}, r.class_table, ClassEntry::SIZE, [](auto& s, auto& sv) { ClassEntry::describe(s, sv); });
    v.field({"protocol_exit_errorlevel", 0x1E5, FieldKind::Number}, r.protocol_exit_errorlevel);
    v.field({"protocol_flags", 0x1E7, FieldKind::Bits, protocol_flag_bits}, r.protocol_flags);
    v.field({"flags", 0x1F7, FieldKind::Bits, flag_bits}, r.flags);
    v.field({"flags2", 0x1F9, FieldKind::Bits, flag2_bits}, r.flags2);
    v.bytes({"reserved_1fb", 0x1FB, FieldKind::Reserved}, r.reserved_1fb);
    v.bytes({"save_dirs_drives", 0x1FF, FieldKind::Drives}, r.save_dirs_drives);
    v.field({"filelist_margin", 0x203, FieldKind::Number}, r.filelist_margin);
    v.field({"reserved_204", 0x204, FieldKind::Reserved}, r.reserved_204);
    v.field({"lang_largest_a", 0x205, FieldKind::Number}, r.lang_largest_a);
    v.field({"lang_largest_b", 0x207, FieldKind::Number}, r.lang_largest_b);
    v.field({"lang_count", 0x209, FieldKind::Number}, r.lang_count);
    v.field({"reserved_20a", 0x20A, FieldKind::Reserved}, r.reserved_20a);
    v.field({"lang_largest_c_bytes", 0x20B, FieldKind::Number}, r.lang_largest_c_bytes);
    v.field({"lang_largest_d", 0x20D, FieldKind::Number}, r.lang_largest_d);
    v.field({"lang_first_e_bytes", 0x20F, FieldKind::Number}, r.lang_first_e_bytes);
    v.field({"lang_first_f", 0x211, FieldKind::Number}, r.lang_first_f);
    v.field({"input_value", 0x213, FieldKind::Number}, r.input_value);
    v.field({"charset", 0x214, FieldKind::Choice, charsets}, r.charset);
    v.field({"reader_message_limit", 0x215, FieldKind::Number}, r.reader_message_limit);
    v.bytes({"reserved_217", 0x217, FieldKind::Reserved}, r.reserved_217);
    v.field({"sysop_name", 0x223, FieldKind::Heap}, r.sysop_name);
    v.field({"system_name", 0x225, FieldKind::Heap}, r.system_name);
    v.field({"modem_busy", 0x227, FieldKind::Heap}, r.modem_busy);
    v.field({"sys_path", 0x229, FieldKind::Heap}, r.sys_path);
    v.field({"misc_path", 0x22B, FieldKind::Heap}, r.misc_path);
    v.field({"net_info_path", 0x22D, FieldKind::Heap}, r.net_info_path);
    v.field({"temp_path", 0x22F, FieldKind::Heap}, r.temp_path);
    v.field({"ipc_path", 0x231, FieldKind::Heap}, r.ipc_path);
    v.field({"password_file", 0x233, FieldKind::Heap}, r.password_file);
    v.field({"log_file", 0x235, FieldKind::Heap}, r.log_file);
    v.field({"chat_program", 0x237, FieldKind::Heap}, r.chat_program);
    v.field({"beginchat_file", 0x239, FieldKind::Heap}, r.beginchat_file);
    v.field({"endchat_file", 0x23B, FieldKind::Heap}, r.endchat_file);
    v.field({"local_editor", 0x23D, FieldKind::Heap}, r.local_editor);
    v.field({"notfound_file", 0x23F, FieldKind::Heap}, r.notfound_file);
    v.field({"outbound_path", 0x241, FieldKind::Heap}, r.outbound_path);
    v.field({"logo_file", 0x243, FieldKind::Heap}, r.logo_file);
    v.field({"badlogon_file", 0x245, FieldKind::Heap}, r.badlogon_file);
    v.field({"welcome_file", 0x247, FieldKind::Heap}, r.welcome_file);
    v.field({"quote_file", 0x249, FieldKind::Heap}, r.quote_file);
    v.field({"newuser1_file", 0x24B, FieldKind::Heap}, r.newuser1_file);
    v.field({"newuser2_file", 0x24D, FieldKind::Heap}, r.newuser2_file);
    v.field({"rookie_file", 0x24F, FieldKind::Heap}, r.rookie_file);
    v.field({"application_file", 0x251, FieldKind::Heap}, r.application_file);
    v.field({"byebye_file", 0x253, FieldKind::Heap}, r.byebye_file);
    v.field({"leaving_file", 0x255, FieldKind::Heap}, r.leaving_file);
    v.field({"returning_file", 0x257, FieldKind::Heap}, r.returning_file);
    v.field({"daylimit_file", 0x259, FieldKind::Heap}, r.daylimit_file);
    v.field({"timewarn_file", 0x25B, FieldKind::Heap}, r.timewarn_file);
    v.field({"tooslow_file", 0x25D, FieldKind::Heap}, r.tooslow_file);
    v.field({"barricade_file", 0x25F, FieldKind::Heap}, r.barricade_file);
    v.field({"shell_leaving_file", 0x261, FieldKind::Heap}, r.shell_leaving_file);
    v.field({"shell_returning_file", 0x263, FieldKind::Heap}, r.shell_returning_file);
    v.field({"cant_enter_area_file", 0x265, FieldKind::Heap}, r.cant_enter_area_file);
    v.field({"reserved_267", 0x267, FieldKind::Reserved}, r.reserved_267);
    v.field({"xferbaud_file", 0x269, FieldKind::Heap}, r.xferbaud_file);
    v.field({"fileareas_file", 0x26B, FieldKind::Heap}, r.fileareas_file);
    v.field({"nospace_file", 0x26D, FieldKind::Heap}, r.nospace_file);
    v.field({"filename_format_file", 0x26F, FieldKind::Heap}, r.filename_format_file);
    v.field({"upload_log_file", 0x271, FieldKind::Heap}, r.upload_log_file);
    v.field({"file_header_format", 0x273, FieldKind::Heap}, r.file_header_format);
    v.field({"file_format", 0x275, FieldKind::Heap}, r.file_format);
    v.field({"file_footer_format", 0x277, FieldKind::Heap}, r.file_footer_format);
    v.field({"protocoldump_file", 0x279, FieldKind::Heap}, r.protocoldump_file);
    v.field({"msgareas_file", 0x27B, FieldKind::Heap}, r.msgareas_file);
    v.field({"echotoss_file", 0x27D, FieldKind::Heap}, r.echotoss_file);
    v.field({"nomail_file", 0x27F, FieldKind::Heap}, r.nomail_file);
    v.field({"msg_header_format", 0x281, FieldKind::Heap}, r.msg_header_format);
    v.field({"msg_format", 0x283, FieldKind::Heap}, r.msg_format);
    v.field({"msg_footer_format", 0x285, FieldKind::Heap}, r.msg_footer_format);
    v.field({"line_editor_help_file", 0x287, FieldKind::Heap}, r.line_editor_help_file);
    v.field({"replacehelp_file", 0x289, FieldKind::Heap}, r.replacehelp_file);
    v.field({"inquirehelp_file", 0x28B, FieldKind::Heap}, r.inquirehelp_file);
    v.field({"locatehelp_file", 0x28D, FieldKind::Heap}, r.locatehelp_file);
    v.field({"contentshelp_file", 0x28F, FieldKind::Heap}, r.contentshelp_file);
    v.field({"fse_help_file", 0x291, FieldKind::Heap}, r.fse_help_file);
    v.field({"scanhelp_file", 0x293, FieldKind::Heap}, r.scanhelp_file);
    v.field({"listhelp_file", 0x295, FieldKind::Heap}, r.listhelp_file);
    v.field({"protocol_aux", 0x297, FieldKind::Heap}, r.protocol_aux);
    v.field({"protocol_name", 0x2B7, FieldKind::Heap}, r.protocol_name);
    v.field({"time_format", 0x2D7, FieldKind::Heap}, r.time_format);
    v.field({"date_format", 0x2D9, FieldKind::Heap}, r.date_format);
    v.field({"area_data_file", 0x2DB, FieldKind::Heap}, r.area_data_file);
    v.field({"area_index_file", 0x2DD, FieldKind::Heap}, r.area_index_file);
    v.field({"menu_path", 0x2DF, FieldKind::Heap}, r.menu_path);
    v.field({"first_menu", 0x2E1, FieldKind::Heap}, r.first_menu);
    v.field({"edit_menu", 0x2E3, FieldKind::Heap}, r.edit_menu);
    v.field({"area_change_keys", 0x2E5, FieldKind::Heap}, r.area_change_keys);
    v.field({"tunes_file", 0x2E7, FieldKind::Heap}, r.tunes_file);
    v.field({"lang_path", 0x2E9, FieldKind::Heap}, r.lang_path);
    v.field({"lang_name", 0x2EB, FieldKind::Heap}, r.lang_name);
    v.field({"modem_init", 0x2FB, FieldKind::Heap}, r.modem_init);
    v.field({"modem_ring", 0x2FD, FieldKind::Heap}, r.modem_ring);
    v.field({"modem_answer", 0x2FF, FieldKind::Heap}, r.modem_answer);
    v.field({"modem_connect", 0x301, FieldKind::Heap}, r.modem_connect);
    v.field({"highest_msg_area", 0x303, FieldKind::Heap}, r.highest_msg_area);
    v.field({"first_msg_area", 0x305, FieldKind::Heap}, r.first_msg_area);
    v.field({"highest_file_area", 0x307, FieldKind::Heap}, r.highest_file_area);
    v.field({"first_file_area", 0x309, FieldKind::Heap}, r.first_file_area);
    v.field({"fidouser_file", 0x30B, FieldKind::Heap}, r.fidouser_file);
    v.field({"comment_area", 0x30D, FieldKind::Heap}, r.comment_area);
    v.field({"reader_archivers_file", 0x30F, FieldKind::Heap}, r.reader_archivers_file);
    v.field({"reader_packet_name", 0x311, FieldKind::Heap}, r.reader_packet_name);
    v.field({"reader_work_path", 0x313, FieldKind::Heap}, r.reader_work_path);
    v.field({"reader_phone", 0x315, FieldKind::Heap}, r.reader_phone);
    v.field({"virus_check_program", 0x317, FieldKind::Heap}, r.virus_check_program);
    v.field({"protocol_ctl_file", 0x319, FieldKind::Heap}, r.protocol_ctl_file);
  }
};

// The record with its start-up defaults.
PrmRecord init_prm_record();

// Index of the class_table entry of a privilege level; takes the next free entry the first
// time a level is named. Twelve levels exist, so the table cannot overflow.
size_t find_class_entry(PrmRecord& prm, int16_t priv);
