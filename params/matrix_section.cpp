// The Matrix section: network addresses, nodelist, user list, echomail log, the errorlevels
// after mail was entered, and who may see control lines or ask for message attributes.
#include "core/control_file_reader.h"
#include "core/run_state.h"
#include "core/section_parsers.h"
#include "core/statement_tables.h"
#include "core/value_parsers.h"
#include "params/net_address.h"

namespace {

// These are the values an address keeps for the parts its text omits.
constexpr NetAddress ADDRESS_PRESET{1, 0xFFFF, 0xFFFF, 0};

constexpr WordValue NODELIST_VERSIONS[] = {{"5", 5}, {"6", 6}, {"7", 7}, {"fd", 0x20}};

// A word of the "after" statement and the one-byte field that takes its errorlevel. Holding a
// member pointer lets a single assignment in statement_after serve the whole table.
struct ExitKind {
  std::string_view word;
  uint8_t PrmRecord::*field;
};
constexpr ExitKind AFTER_KINDS[] = {{"edit", &PrmRecord::after_edit_exit},
                                    {"echomail", &PrmRecord::after_echomail_exit},
                                    {"local", &PrmRecord::after_local_exit}};

constexpr WordLevelField SHOW_KINDS[] = {{"ctl_a", &PrmRecord::ctla_priv},
                                         {"seenby", &PrmRecord::seenby_priv},
                                         {"private", &PrmRecord::private_msg_priv}};

void statement_address(RunState& state, std::string& line) {
  // address_count is both the number of addresses so far and the index of the next free slot.
  // Testing it before the slot is taken keeps the index below PRM_ADDRESS_COUNT; a surplus address
  // is dropped with a warning and the earlier ones stay.
  if (state.address_count >= PRM_ADDRESS_COUNT) {
    warn(state,
         cformat("\n\aToo many network addresses on line %d of CTL file!\n", line_number(state)));
    return;
  }
  NetAddress& address = state.prm.address[state.address_count++];
  // The preset has to go in before the parse, because parse_net_address writes just the parts it
  // finds and would otherwise leave the slot's former contents in the rest.
  address = ADDRESS_PRESET;
  parse_net_address(nth_word(line, 2), address);
}

void statement_path(RunState& state, std::string& line) {
  if (!same_word(nth_word(line, 2), "netinfo")) {
    report_unknown_word(state, line, 2);
    return;
  }
  state.prm.net_info_path = add_dir_offering_creation(state, rest_from_word(line, 3));
}

void statement_nodelist(RunState& state, std::string& line) {
  // Words are checked from left to right, so the warning names the first one that does not fit,
  // and the version changes only when both match.
  if (!same_word(nth_word(line, 2), "version")) {
    report_unknown_word(state, line, 2);
  } else if (const WordValue* v = find_row<WordValue>(NODELIST_VERSIONS, nth_word(line, 3))) {
    state.prm.nodelist_version = static_cast<uint8_t>(v->value);
  } else {
    report_unknown_word(state, line, 3);
  }
}

void statement_log(RunState& state, std::string& line) {
  if (!same_word(nth_word(line, 2), "echomail")) {
    report_unknown_word(state, line, 2);
    return;
  }
  std::string_view name = nth_word(line, 3);
  // The name is tested before the flag and the file are set, since the flag goes together with a
  // log file name.
  if (name.empty()) {
    fatal(state, cformat("\n\aError!  No EchoToss filename specified on line %d of control file!\n",
                         line_number(state)));
  }
  state.prm.flags |= 0x0040;
  state.prm.echotoss_file = heap_add_file(state, name);
}

void statement_after(RunState& state, std::string& line) {
  if (const ExitKind* k = find_row<ExitKind>(AFTER_KINDS, nth_word(line, 2))) {
    // The errorlevel is word 4. Word 3 is passed over without a check, so the line reads "after
    // edit <word> <number>".
    state.prm.*k->field = low_byte(parse_number(nth_word(line, 4)));
  } else {
    report_unknown_word(state, line, 2);
  }
}

// Handles "message edit <ask or assume> <attribute> <level>". The first choice picks one of two
// parallel arrays of levels, and the attribute is the index into it.
void message_edit(RunState& state, std::string_view line) {
  std::string_view how = nth_word(line, 3);
  bool ask = same_word(how, "ask");
  if (!ask && !same_word(how, "assume")) {
    report_unknown_word(state, line, 3);
    return;
  }
  int attribute = msg_attr_from_name(state, nth_word(line, 4));
  PrivLevel level = priv_level_from_name(state, nth_word(line, 5));
  // ATTR_FROM_FILE has a field of its own and must not reach the arrays as an index. That field is
  // shared by "ask" and "assume", so the later of two such lines decides.
  if (attribute == ATTR_FROM_FILE) {
    state.prm.msg_fromfile_priv = level;
  } else {
    // The reference matters: the assignment below has to reach the array inside state.prm.
    auto& levels = ask ? state.prm.msg_ask_priv : state.prm.msg_assume_priv;
    levels[static_cast<size_t>(attribute)] = level;
  }
}

void statement_message(RunState& state, std::string& line) {
  std::string_view kind = nth_word(line, 2);
  if (same_word(kind, "show")) {
    if (const WordLevelField* k = find_row<WordLevelField>(SHOW_KINDS, nth_word(line, 3))) {
      // The level is word 5, and word 4 is a filler that is not checked. In "send unlisted" below
      // there is no filler: the level is word 4 and the cost word 5.
      state.prm.*k->field = priv_level_from_name(state, nth_word(line, 5));
    } else {
      report_unknown_word(state, line, 3);
    }
  } else if (same_word(kind, "send")) {
    if (same_word(nth_word(line, 3), "unlisted")) {
      state.prm.unlisted_priv = priv_level_from_name(state, nth_word(line, 4));
      state.prm.unlisted_cost = parse_number(nth_word(line, 5));
    } else {
      report_unknown_word(state, line, 3);
    }
  } else if (same_word(kind, "edit")) {
    message_edit(state, line);
  } else {
    report_unknown_word(state, line, 2);
  }
}

// "gate" sets its bit whatever follows it on the line, whereas "fidouser" takes the whole rest of
// the line as its file name.
constexpr Keyword MATRIX_STATEMENTS[] = {
    {"address", statement_address},
    {"gate", [](RunState& s, std::string&) { s.prm.flags2 |= 0x0001; }},
    {"path", statement_path},
    {"fidouser",
     [](RunState& s, std::string& line) {
       s.prm.fidouser_file = heap_add_file(s, rest_from_word(line, 2));
     }},
    {"nodelist", statement_nodelist},
    {"log", statement_log},
    {"after", statement_after},
    {"message", statement_message},
    {"app", [](RunState&, std::string&) {}},
    {"application", [](RunState&, std::string&) {}},
};

}  // namespace

// Addresses are appended in the order in which the loop meets them, so the order of the lines in
// the section fixes the slots.
void parse_matrix_section(RunState& state, ControlFile& file, std::string_view) {
  statement_loop(state, file, [&](std::string& line, std::string_view word) {
    return run_keyword(MATRIX_STATEMENTS, state, line, word);
  });
}
