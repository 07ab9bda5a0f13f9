// The Matrix section: network addresses, nodelist, user list, echomail log, the errorlevels
// after mail was entered, and who may see control lines or ask for message attributes.
#include "core/control_file_reader.h"
#include "core/run_state.h"
#include "core/section_parsers.h"
#include "core/statement_tables.h"
#include "core/value_parsers.h"
#include "params/net_address.h"
#include "params/params_state.h"

namespace {

// These are the values an address keeps for the parts its text omits.
constexpr NetAddress ADDRESS_PRESET{1, 0xFFFF, 0xFFFF, 0};

void address(RunState& state, std::string& line) {
  if (state.params->address_count >= PRM_ADDRESS_COUNT) {
    warn(state,
         cformat("\n\aToo many network addresses on line %d of CTL file!\n", line_number(state)));
    return;
  }
  NetAddress& address = state.prm.address[state.params->address_count++];
  address = ADDRESS_PRESET;
  parse_net_address(nth_word(line, 2), address);
}

// Every address up to the last one set, in the record's order.
void print_addresses(PrmStatementOut& out) {
  const PrmRecord& r = out.prm();
  size_t addresses = 0;
  for (size_t i = 0; i < PRM_ADDRESS_COUNT; ++i)
    if (encode_record(r.address[i]) != encode_record(NetAddress{})) addresses = i + 1;
  for (size_t i = 0; i < addresses; ++i) {
    const NetAddress& a = r.address[i];
    out.statement("address[" + std::to_string(i) + "]",
                  cformat("Address %u:%u/%u.%u", a.zone, a.net, a.node, a.point));
  }
}

// "Path System" also sets it while no "Path Netinfo" did.
void print_path_netinfo(PrmStatementOut& out) {
  const PrmRecord& r = out.prm();
  if (r.net_info_path == 0 && r.sys_path != 0)
    out.keep("net_info_path", "@0", "\"Path System\" sets it when no other statement does");
  else if (r.net_info_path != r.sys_path)
    out.heap("net_info_path", r.net_info_path, "Path Netinfo", TextForm::Dir);
}

void log_echomail(RunState& state, std::string& line) {
  std::string_view name = nth_word(line, 3);
  if (name.empty()) {
    fatal(state, cformat("\n\aError!  No EchoToss filename specified on line %d of control file!\n",
                         line_number(state)));
  }
  state.prm.flags |= FLAG_LOG_ECHOMAIL;
  state.prm.echotoss_file = heap_add_file(state, name);
}

void print_log_echomail(PrmStatementOut& out) {
  const PrmRecord& r = out.prm();
  if (r.echotoss_file != 0 && !(r.flags & FLAG_LOG_ECHOMAIL))
    out.keep("flags", "0x0040 clear", "\"Log EchoMail\" sets it with its file");
  else if (r.echotoss_file == 0 && (r.flags & FLAG_LOG_ECHOMAIL))
    out.keep("echotoss_file", "@0", "\"Log EchoMail\" sets it with the flag 0x0040");
  out.heap("echotoss_file", r.echotoss_file, "Log EchoMail", TextForm::FileWord);
}

void send_unlisted(RunState& state, std::string& line) {
  state.prm.unlisted_priv = priv_level_from_name(state, nth_word(line, 4));
  state.prm.unlisted_cost = parse_number(nth_word(line, 5));
}

void print_send_unlisted(PrmStatementOut& out) {
  const PrmRecord& r = out.prm();
  const PrmRecord& d = out.defaults();
  if (r.unlisted_priv == d.unlisted_priv && r.unlisted_cost == d.unlisted_cost) return;
  if (std::optional<std::string> level = out.priv_words(r.unlisted_priv))
    out.statement("unlisted_priv",
                  "Message Send Unlisted " + *level + " " + std::to_string(r.unlisted_cost));
  else
    out.keep("unlisted_priv", std::to_string(r.unlisted_priv), "no privilege name gives this level");
}

// "Message Edit Ask|Assume <attribute> <level>": who may ask for an attribute, or gets it.
void message_edit(RunState& state, std::string_view line, bool ask) {
  int attribute = msg_attr_from_name(state, nth_word(line, 4));
  PrivLevel level = priv_level_from_name(state, nth_word(line, 5));
  if (attribute == ATTR_FROM_FILE) {
    state.prm.msg_fromfile_priv = level;
  } else {
    auto& levels = ask ? state.prm.msg_ask_priv : state.prm.msg_assume_priv;
    levels[static_cast<size_t>(attribute)] = level;
  }
}

constexpr ValueName ATTRIBUTE_WORDS[] = {{0, "Private"},       {1, "Crash"}, {4, "FileAttach"},
                                         {7, "KillSent"},      {9, "Hold"},  {11, "FileRequest"},
                                         {15, "UpdateRequest"}};

void print_attribute_privs(PrmStatementOut& out, const std::array<int16_t, 16>& levels,
                           std::string_view field, std::string_view how) {
  for (size_t bit = 0; bit < levels.size(); ++bit) {
    std::string name = std::string(field) + "[" + std::to_string(bit) + "]";
    if (levels[bit] == PRIV_HIDDEN) continue;
    std::string_view word;
    for (const ValueName& a : ATTRIBUTE_WORDS)
      if (a.value == bit) word = a.name;
    if (word.empty()) {
      out.keep(name, std::to_string(levels[bit]), "no attribute word names this bit");
      continue;
    }
    out.priv(name, levels[bit], PRIV_HIDDEN,
             "Message Edit " + std::string(how) + " " + std::string(word));
  }
}

void print_edit_ask(PrmStatementOut& out) {
  print_attribute_privs(out, out.prm().msg_ask_priv, "msg_ask_priv", "Ask");
}

void print_edit_assume(PrmStatementOut& out) {
  print_attribute_privs(out, out.prm().msg_assume_priv, "msg_assume_priv", "Assume");
  out.priv("msg_fromfile_priv", out.prm().msg_fromfile_priv, out.defaults().msg_fromfile_priv,
           "Message Edit Ask FromFile");
}

constexpr PrmStatement after_exit(std::string_view words, uint8_t PrmRecord::*field,
                                  std::string_view summary) {
  return {.words = words,
          .form = ValueForm::Number,
          .field = {.u8 = field},
          .summary = summary,
          .fillers = 1};
}

constexpr PrmStatement message_show(std::string_view words, int16_t PrmRecord::*field,
                                    std::string_view summary) {
  return {.words = words,
          .form = ValueForm::Priv,
          .field = {.i16 = field},
          .summary = summary,
          .fillers = 1};
}

constexpr PrmStatement MATRIX_STATEMENTS[] = {
    {.words = "Address",
     .summary = "a network address, zone:net/node.point; at most 15",
     .parse = address,
     .print = print_addresses},
    {.words = "Path Netinfo",
     .form = ValueForm::Text,
     .field = {.u16 = &PrmRecord::net_info_path},
     .summary = "the nodelist directory; the system directory when not given",
     .text = TextForm::Dir,
     .offer_creation = true,
     .print = print_path_netinfo},
    {.words = "Nodelist Version",
     .form = ValueForm::Choice,
     .field = {.u8 = &PrmRecord::nodelist_version},
     .summary = "the nodelist's version: 5, 6, 7 or FD",
     .choices = prm_names::nodelist_versions},
    {.words = "FidoUser",
     .form = ValueForm::Text,
     .field = {.u16 = &PrmRecord::fidouser_file},
     .summary = "the user list of the network",
     .text = TextForm::File},
    {.words = "Log EchoMail",
     .form = ValueForm::Text,
     .field = {.u16 = &PrmRecord::echotoss_file},
     .summary = "the file the areas with new echomail are logged to",
     .text = TextForm::FileWord,
     .parse = log_echomail,
     .print = print_log_echomail},
    after_exit("After Edit Exit", &PrmRecord::after_edit_exit,
               "the errorlevel after a caller entered matrix mail"),
    after_exit("After EchoMail Exit", &PrmRecord::after_echomail_exit,
               "the errorlevel after a caller entered echomail"),
    after_exit("After Local Exit", &PrmRecord::after_local_exit,
               "the errorlevel after a caller entered local mail"),
    message_show("Message Show Ctl_A to", &PrmRecord::ctla_priv,
                 "the lowest level that sees a message's control lines"),
    message_show("Message Show SeenBy to", &PrmRecord::seenby_priv,
                 "the lowest level that sees the SEEN-BY lines"),
    message_show("Message Show Private to", &PrmRecord::private_msg_priv,
                 "the lowest level that reads private messages of others"),
    {.words = "Message Send Unlisted",
     .field = {.i16 = &PrmRecord::unlisted_priv},
     .summary = "the level that may send to unlisted nodes, and what it costs",
     .parse = send_unlisted,
     .print = print_send_unlisted},
    {.words = "Message Edit Ask",
     .summary = "the lowest level that may ask for a message attribute",
     .parse = [](RunState& s, std::string& line) { message_edit(s, line, true); },
     .print = print_edit_ask},
    {.words = "Message Edit Assume",
     .summary = "the lowest level whose messages get an attribute",
     .parse = [](RunState& s, std::string& line) { message_edit(s, line, false); },
     .print = print_edit_assume},
    {.words = "Gate",
     .form = ValueForm::Flag,
     .field = {.u16 = &PrmRecord::flags2},
     .summary = "turns the gate option on; the words after it are not read",
     .bit = FLAG2_GATE},
    {.words = "App", .form = ValueForm::Ignored, .summary = "a line for another program"},
    {.words = "Application", .form = ValueForm::Ignored, .summary = "a line for another program"},
};

}  // namespace

std::span<const PrmStatement> matrix_statements() {
  return MATRIX_STATEMENTS;
}

void parse_matrix_section(RunState& state, ControlFile& file, std::string_view) {
  statement_loop(state, file, [&](std::string& line, std::string_view) {
    return run_statement_rows(MATRIX_STATEMENTS, state, line);
  });
}
