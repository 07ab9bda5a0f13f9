// The System, Equipment and Matrix sections from the parameter record.
#include <utility>

#include "core/console.h"
#include "core/text_ops.h"
#include "dump/ctl_prm_lines.h"

namespace {

constexpr uint16_t FLAGS_KNOWN = 0xEFFF;   // 0x1000 is set by no statement
constexpr uint16_t FLAGS2_KNOWN = 0x07FF;  // nor is anything from 0x0800 up
constexpr uint16_t FLAG_LOG_ECHOMAIL = 0x0040;
constexpr uint16_t FLAG2_IBM_SNOW = 0x0002;

// A zero offset writes nothing. A text that fails the checks below is kept as a quoted value, and
// an offset whose text cannot be read is kept as "@" and its number.
void system_path(PrmLines& out) {
  const PrmRecord& r = out.prm();
  if (r.sys_path == 0) return;
  std::optional<std::string> path = heap_text(out.board(), r.sys_path);
  // The length test comes first so that characters 1 and 2 exist. "C:\MAX" fails for want of a
  // closing backslash, and so does a path whose letter case differs from what proper_cased
  // returns.
  bool qualified = path && path->size() >= 3 && (*path)[1] == ':' && (*path)[2] == '\\' &&
                   path->back() == '\\' && proper_cased(*path) == *path;
  if (!qualified) {
    out.part().keep("sys_path", path ? quoted(*path) : "@" + std::to_string(r.sys_path),
                    "not a full directory path as \"Path System\" stores it");
    return;
  }
  out.part().heap_statement("sys_path", "Path System " + *path, r.sys_path);
}

void system_section(PrmLines& out) {
  const PrmRecord& r = out.prm();
  const PrmRecord& d = out.defaults();
  CtlPart& part = out.part();
  // Stays set until the section has ended, so it covers the five other Path statements here as
  // well as "Path System", but not "Path Netinfo", which matrix_section writes later.
  out.dirs_before_system_path = true;
  part.line("System");
  system_path(out);
  if (auto name = heap_text(out.board(), r.system_name); name && name->size() > 61)
    part.keep("system_name", quoted(*name), "\"Name\" stores at most 61 characters");
  else
    out.heap("system_name", r.system_name, "Name", TextForm::Rest);
  out.heap("sysop_name", r.sysop_name, "Sysop", TextForm::Rest);
  // The snow bit has a statement of its own. The baseline handed to choice is then 2 instead of
  // the default record's mode, since this statement has already spoken for the video mode.
  if (r.flags2 & FLAG2_IBM_SNOW) part.statement("video_mode", "Video IBM/Snow");
  out.choice("video_mode", r.video_mode, (r.flags2 & FLAG2_IBM_SNOW) ? 2 : d.video_mode,
             prm_names::video_modes, "Video");
  out.choice("multitasker", r.multitasker, d.multitasker, prm_names::multitaskers, "Multitasker");
  out.number("task_number", r.task_number, d.task_number, "Task");
  static constexpr ValueName LOG_WORDS[] = {{2, "Terse"}, {4, "Verbose"}, {6, "Trace"}};
  // Levels 4 and 6 go out as words, so 6 becomes "Log Mode Trace"; every other level, 2 included,
  // goes out as a number.
  if (r.log_level == 4 || r.log_level == 6)
    out.choice("log_level", r.log_level, d.log_level, LOG_WORDS, "Log Mode");
  else
    out.number("log_level", r.log_level, d.log_level, "Log Mode");
  out.heap("misc_path", r.misc_path, "Path Misc", TextForm::Dir);
  out.heap("lang_path", r.lang_path, "Path Language", TextForm::Dir);
  out.heap("temp_path", r.temp_path, "Path Temp", TextForm::Dir);
  out.heap("ipc_path", r.ipc_path, "Path Ipc", TextForm::Dir);
  out.heap("outbound_path", r.outbound_path, "Path Outbound", TextForm::Dir);
  out.heap("log_file", r.log_file, "Log File", TextForm::File);
  out.heap("password_file", r.password_file, "Uses Password", TextForm::Qualified);
  out.bit(r.flags, 0x0004, "Snoop");
  out.bit(r.flags, 0x0002, "Reboot");
  out.bit(r.flags, 0x0010, "Dos Close");
  out.bit(r.flags2, 0x0010, "No");
  // Only bits outside the mask are left: flags of 0x1044 are kept as 0x1000. The mask also counts
  // bits that other sections handle, such as 0x0020 in equipment_section, so a change there may
  // need a change of the mask.
  if (r.flags & ~FLAGS_KNOWN)
    part.keep("flags", cformat("0x%04X", r.flags & ~FLAGS_KNOWN), "a bit no statement sets");
  if (r.flags2 & ~FLAGS2_KNOWN)
    part.keep("flags2", cformat("0x%04X", r.flags2 & ~FLAGS2_KNOWN), "bits no statement sets");
  ReservedBytes reserved(part, "");
  PrmRecord::describe(r, reserved);
  part.end_section();
  out.dirs_before_system_path = false;
}

void equipment_section(PrmLines& out) {
  const PrmRecord& r = out.prm();
  const PrmRecord& d = out.defaults();
  CtlPart& part = out.part();
  part.line("Equipment");
  // The record counts ports from zero and the statement from one: 1 gives "Output Com2" and 15
  // gives "Output Com16". Zero writes no statement here.
  if (r.com_port >= 1 && r.com_port <= 15)
    part.statement("com_port", "Output Com" + std::to_string(r.com_port + 1));
  else if (r.com_port != 0)
    part.keep("com_port", std::to_string(r.com_port), "\"Output Com1\" to \"Com16\" give 0 to 15");
  out.bit(r.flags, 0x0001, "Output Local");
  // Zero has to be caught before number is called: "Baud Maximum 0" would be stored as 1200, not
  // as the zero in the record. The carrier mask below needs the same care, as its zero would
  // become 128.
  if (r.top_baud == 0)
    part.keep("top_baud", "0", "\"Baud Maximum\" stores 1200 for 0");
  else
    out.number("top_baud", r.top_baud, d.top_baud, "Baud Maximum");
  out.heap("modem_init", r.modem_init, "Init", TextForm::Rest);
  out.heap("modem_busy", r.modem_busy, "Busy", TextForm::Rest);
  out.heap("modem_ring", r.modem_ring, "Ring", TextForm::Rest);
  out.heap("modem_answer", r.modem_answer, "Answer", TextForm::Rest);
  out.heap("modem_connect", r.modem_connect, "Connect", TextForm::Rest);
  if (r.carrier_mask == 0)
    part.keep("carrier_mask", "0", "\"Mask Carrier\" stores 128 for 0");
  else
    out.number("carrier_mask", r.carrier_mask, d.carrier_mask, "Mask Carrier");
  out.bit(r.handshake_flags, 0x0001, "Mask Handshaking XON");
  out.bit(r.handshake_flags, 0x0002, "Mask Handshaking CTS");
  out.bit(r.handshake_flags, 0x0004, "Mask Handshaking DSR");
  if (r.handshake_flags & ~0x0007)
    part.keep("handshake_flags", cformat("0x%04X", r.handshake_flags & ~0x0007),
              "bits no statement sets");
  out.bit(r.flags, 0x0020, "Send Break");
  // Only the word in lower case sets it.
  out.bit(r.flags2, 0x0040, "No critical");
  part.end_section();
}

constexpr ValueName ATTRIBUTE_WORDS[] = {{0, "Private"},       {1, "Crash"}, {4, "FileAttach"},
                                         {7, "KillSent"},      {9, "Hold"},  {11, "FileRequest"},
                                         {15, "UpdateRequest"}};

// The index into `levels` is the bit number that ATTRIBUTE_WORDS lists. Hidden levels are skipped
// as the default; with "Ask", entry 4 goes out under "Message Edit Ask FileAttach", while entry 2
// has no word and is kept as "msg_ask_priv[2]".
void attribute_privs(PrmLines& out, const std::array<int16_t, 16>& levels, std::string_view field,
                     std::string_view how) {
  for (size_t bit = 0; bit < levels.size(); ++bit) {
    std::string name = std::string(field) + "[" + std::to_string(bit) + "]";
    if (levels[bit] == PRIV_HIDDEN) continue;
    std::string_view word;
    for (const ValueName& a : ATTRIBUTE_WORDS)
      if (a.value == bit) word = a.name;
    if (word.empty()) {
      out.part().keep(name, std::to_string(levels[bit]), "no attribute word names this bit");
      continue;
    }
    out.priv(name, levels[bit], PRIV_HIDDEN,
             "Message Edit " + std::string(how) + " " + std::string(word));
  }
}

void matrix_section(PrmLines& out) {
  const PrmRecord& r = out.prm();
  const PrmRecord& d = out.defaults();
  CtlPart& part = out.part();
  part.line("Matrix");
  // Ends one past the last address that differs from an empty one. With entries 0 and 2 filled the
  // count is 3, so the empty entry 1 still gets a line and entry 2 keeps its position.
  size_t addresses = 0;
  for (size_t i = 0; i < PRM_ADDRESS_COUNT; ++i)
    if (encode_record(r.address[i]) != encode_record(NetAddress{})) addresses = i + 1;
  for (size_t i = 0; i < addresses; ++i) {
    const NetAddress& a = r.address[i];
    part.statement("address[" + std::to_string(i) + "]",
                   cformat("Address %u:%u/%u.%u", a.zone, a.net, a.node, a.point));
  }
  // Equal offsets need no line, because "Path System" sets this field too. That leaves two cases:
  // a zero that the statement would overwrite, which is kept, and a path of its own, which gets
  // "Path Netinfo".
  if (r.net_info_path == 0 && r.sys_path != 0)
    part.keep("net_info_path", "@0", "\"Path System\" sets it when no other statement does");
  else if (r.net_info_path != r.sys_path)
    out.heap("net_info_path", r.net_info_path, "Path Netinfo", TextForm::Dir);
  out.choice("nodelist_version", r.nodelist_version, d.nodelist_version,
             prm_names::nodelist_versions, "Nodelist Version");
  out.heap("fidouser_file", r.fidouser_file, "FidoUser", TextForm::File);
  // One statement sets both the file and the flag, so a record with just one of them cannot be
  // reproduced by it and the odd half is kept. When both are set or both are clear, nothing is
  // kept.
  if (r.echotoss_file != 0 && !(r.flags & FLAG_LOG_ECHOMAIL))
    part.keep("flags", "0x0040 clear", "\"Log EchoMail\" sets it with its file");
  else if (r.echotoss_file == 0 && (r.flags & FLAG_LOG_ECHOMAIL))
    part.keep("echotoss_file", "@0", "\"Log EchoMail\" sets it with the flag 0x0040");
  out.heap("echotoss_file", r.echotoss_file, "Log EchoMail", TextForm::FileWord);
  out.number("after_edit_exit", r.after_edit_exit, d.after_edit_exit, "After Edit Exit");
  out.number("after_echomail_exit", r.after_echomail_exit, d.after_echomail_exit,
             "After EchoMail Exit");
  out.number("after_local_exit", r.after_local_exit, d.after_local_exit, "After Local Exit");
  out.priv("ctla_priv", r.ctla_priv, d.ctla_priv, "Message Show Ctl_A to");
  out.priv("seenby_priv", r.seenby_priv, d.seenby_priv, "Message Show SeenBy to");
  out.priv("private_msg_priv", r.private_msg_priv, d.private_msg_priv, "Message Show Private to");
  // Level and cost share one statement, so a change in either writes both. A level without a name
  // cannot start that statement and is kept as a number.
  if (r.unlisted_priv != d.unlisted_priv || r.unlisted_cost != d.unlisted_cost) {
    if (std::optional<std::string> level = priv_words(r.unlisted_priv))
      part.statement("unlisted_priv",
                     "Message Send Unlisted " + *level + " " + std::to_string(r.unlisted_cost));
    else
      part.keep("unlisted_priv", std::to_string(r.unlisted_priv),
                "no privilege name gives this level");
  }
  attribute_privs(out, r.msg_ask_priv, "msg_ask_priv", "Ask");
  attribute_privs(out, r.msg_assume_priv, "msg_assume_priv", "Assume");
  out.priv("msg_fromfile_priv", r.msg_fromfile_priv, d.msg_fromfile_priv,
           "Message Edit Ask FromFile");
  out.bit(r.flags2, 0x0001, "Gate");
  part.end_section();
}

}  // namespace

// One PrmLines serves all three sections, so they write to the same part in the order called. The
// version statements go to the part's opening, each only when the board has a name for it.
void write_system_part(const BoardFiles& board, CtlPart& part) {
  PrmLines out(board, part);
  for (auto [statement, name] :
       {std::pair{"version14 ", &board.opus14_name}, std::pair{"version17 ", &board.opus17_name}})
    if (!name->empty()) part.opening(statement, statement + *name);
  system_section(out);
  part.blank();
  equipment_section(out);
  part.blank();
  matrix_section(out);
}
