// The Equipment section: the serial port or local operation, the top speed, the modem's
// command and response strings, the carrier-detect bit and the flow control.
#include "core/control_file_reader.h"
#include "core/run_state.h"
#include "core/section_parsers.h"
#include "core/statement_tables.h"
#include "core/value_parsers.h"

namespace {

constexpr int COM_PORT_COUNT = 16;
constexpr uint16_t DEFAULT_TOP_BAUD = 1200;
constexpr uint16_t DEFAULT_CARRIER_MASK = 0x80;

constexpr WordValue HANDSHAKE_KINDS[] = {{"xon", 0x0001}, {"cts", 0x0002}, {"dsr", 0x0004}};

void statement_output(RunState& state, std::string& line) {
  // The port word decides between a serial port and local operation. The size test comes first, so
  // a shorter word goes on to the "local" test, and "com3" leaves "3" to be read as the number.
  std::string_view port = nth_word(line, 2);
  if (port.size() >= 3 && same_word(port.substr(0, 3), "com")) {
    int n = parse_number(port.substr(3));
    if (n >= 1 && n <= COM_PORT_COUNT) {
      // The control file counts ports from 1 and the record from 0, so "com1" is stored as 0 and
      // "com16" as 15. The fallback below is therefore the same value as "com1".
      state.prm.com_port = static_cast<int16_t>(n - 1);
    } else {
      warn(state, cformat("\n\aInvalid COM port on line %d of CTL file!\n", line_number(state)));
      state.prm.com_port = 0;
    }
  } else if (same_word(port, "local")) {
    // This sets its bit and leaves com_port as it was.
    state.prm.flags |= 0x0001;
  } else {
    report_unknown_word(state, line, 2);
  }
}

void statement_baud(RunState& state, std::string& line) {
  if (!same_word(nth_word(line, 2), "maximum")) {
    report_unknown_word(state, line, 2);
    return;
  }
  uint16_t baud = static_cast<uint16_t>(parse_number(rest_from_word(line, 3)));
  // A number that comes out as 0 counts as invalid, and the field then gets 1200 with a warning.
  if (baud == 0) {
    warn(state, cformat("\n\aInvalid baud rate on line %d of CTL file!\n", line_number(state)));
    baud = DEFAULT_TOP_BAUD;
  }
  state.prm.top_baud = baud;
}

void statement_mask(RunState& state, std::string& line) {
  std::string_view kind = nth_word(line, 2);
  if (same_word(kind, "carrier")) {
    uint16_t mask = static_cast<uint16_t>(parse_number(rest_from_word(line, 3)));
    // A mask of 0 would select no bit at all, so 0x80 takes its place.
    if (mask == 0) {
      // This one message has no leading newline and leaves the progress line as it is.
      std::string message =
          cformat("\aInvalid carrier mask on line %d of CTL file!\n", line_number(state));
      state.console.print(message);
      report_diagnostic(state, Severity::warning, message);
      mask = DEFAULT_CARRIER_MASK;
    }
    state.prm.carrier_mask = mask;
  } else if (same_word(kind, "handshaking")) {
    if (const WordValue* h = find_row<WordValue>(HANDSHAKE_KINDS, nth_word(line, 3))) {
      // Kinds add up over several statements, one kind to a line: "xon" on one and "cts" on
      // another leave 0x0003.
      state.prm.handshake_flags |= static_cast<uint16_t>(h->value);
    } else {
      report_unknown_word(state, line, 3);
    }
  } else {
    report_unknown_word(state, line, 2);
  }
}

// The field is a template argument, so one body gives every modem string in the table a handler of
// the same shape. The text runs from word 2 to the end of the line, so it may contain spaces.
template <uint16_t PrmRecord::*Field>
void modem_text(RunState& state, std::string& line) {
  state.prm.*Field = heap_add_text(state, rest_from_word(line, 2));
}

// The empty handlers for "app" and "application" let such lines match a keyword and leave the
// record untouched.
constexpr Keyword EQUIPMENT_STATEMENTS[] = {
    {"output", statement_output},
    {"baud", statement_baud},
    {"busy", modem_text<&PrmRecord::modem_busy>},
    {"init", modem_text<&PrmRecord::modem_init>},
    {"ring", modem_text<&PrmRecord::modem_ring>},
    {"answer", modem_text<&PrmRecord::modem_answer>},
    {"connect", modem_text<&PrmRecord::modem_connect>},
    {"mask", statement_mask},
    {"send",
     [](RunState& s, std::string& line) {
       set_bit_if_word(s, line, 2, "break", &PrmRecord::flags, 0x0020);
     }},
    {"no",
     [](RunState& s, std::string& line) {
       // Only the word in lower case counts; any other word is passed over in silence.
       if (nth_word(line, 2) == "critical") s.prm.flags2 |= 0x0040;
     }},
    {"app", [](RunState&, std::string&) {}},
    {"application", [](RunState&, std::string&) {}},
};

}  // namespace

// The lambda passes the result of run_keyword back to statement_loop, which thereby learns how the
// table lookup went.
void parse_equipment_section(RunState& state, ControlFile& file, std::string_view) {
  statement_loop(state, file, [&](std::string& line, std::string_view word) {
    return run_keyword(EQUIPMENT_STATEMENTS, state, line, word);
  });
}
