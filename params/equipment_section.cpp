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

constexpr std::string_view PORT_WORDS[] = {"com"};
constexpr WordPlace PORT_PLACE[] = {{0, PORT_WORDS}};

// "Output Com<n>", n from 1 to 16; the port is stored as n - 1.
void output_port(RunState& state, std::string& line) {
  std::string_view port = nth_word(line, 2);
  if (port.size() < 3 || !same_word(port.substr(0, 3), "com")) {
    report_unknown_word(state, line, 2);
    return;
  }
  int n = parse_number(port.substr(3));
  if (n >= 1 && n <= COM_PORT_COUNT) {
    state.prm.com_port = static_cast<int16_t>(n - 1);
  } else {
    warn(state, cformat("\n\aInvalid COM port on line %d of CTL file!\n", line_number(state)));
    state.prm.com_port = 0;
  }
}

void print_output_port(PrmStatementOut& out) {
  int16_t port = out.prm().com_port;
  if (port >= 1 && port < COM_PORT_COUNT)
    out.statement("com_port", "Output Com" + std::to_string(port + 1));
  else if (port != 0)
    out.keep("com_port", std::to_string(port), "\"Output Com1\" to \"Com16\" give 0 to 15");
}

void baud_maximum(RunState& state, std::string& line) {
  uint16_t baud = static_cast<uint16_t>(parse_number(rest_from_word(line, 3)));
  if (baud == 0) {
    warn(state, cformat("\n\aInvalid baud rate on line %d of CTL file!\n", line_number(state)));
    baud = DEFAULT_TOP_BAUD;
  }
  state.prm.top_baud = baud;
}

void print_baud_maximum(PrmStatementOut& out) {
  if (out.prm().top_baud == 0)
    out.keep("top_baud", "0", "\"Baud Maximum\" stores 1200 for 0");
  else
    out.number("top_baud", out.prm().top_baud, out.defaults().top_baud, "Baud Maximum");
}

void mask_carrier(RunState& state, std::string& line) {
  uint16_t mask = static_cast<uint16_t>(parse_number(rest_from_word(line, 3)));
  if (mask == 0) {
    // This one message has no leading newline and leaves the progress line as it is.
    std::string message =
        cformat("\aInvalid carrier mask on line %d of CTL file!\n", line_number(state));
    state.console.print(message);
    report_diagnostic(state, Severity::warning, message);
    mask = DEFAULT_CARRIER_MASK;
  }
  state.prm.carrier_mask = mask;
}

void print_mask_carrier(PrmStatementOut& out) {
  if (out.prm().carrier_mask == 0)
    out.keep("carrier_mask", "0", "\"Mask Carrier\" stores 128 for 0");
  else
    out.number("carrier_mask", out.prm().carrier_mask, out.defaults().carrier_mask,
               "Mask Carrier");
}

void print_unknown_handshake(PrmStatementOut& out) {
  constexpr uint16_t KNOWN = HANDSHAKE_XON | HANDSHAKE_CTS | HANDSHAKE_DSR;
  uint16_t flags = out.prm().handshake_flags;
  if (flags & ~KNOWN)
    out.keep("handshake_flags", cformat("0x%04X", flags & ~KNOWN), "bits no statement sets");
}

// Only the word in lower case counts; any other word is passed over in silence.
void no_critical(RunState& state, std::string& line) {
  if (nth_word(line, 2) == "critical") state.prm.flags2 |= FLAG2_NO_CRITICAL;
}

constexpr std::string_view CRITICAL_WORD[] = {"critical"};
constexpr WordPlace CRITICAL_PLACE[] = {{0, CRITICAL_WORD}};

void print_no_critical(PrmStatementOut& out) {
  out.bit(out.prm().flags2, FLAG2_NO_CRITICAL, "No critical");
}

template <uint16_t PrmRecord::*Field>
constexpr PrmStatement modem_text(std::string_view words, std::string_view summary) {
  return {.words = words, .form = ValueForm::Text, .field = {.u16 = Field}, .summary = summary};
}

constexpr PrmStatement EQUIPMENT_STATEMENTS[] = {
    {.words = "Output",
     .field = {.i16 = &PrmRecord::com_port},
     .summary = "the serial port: Com1 to Com16",
     .parse = output_port,
     .print = print_output_port,
     .words_taken = PORT_PLACE},
    {.words = "Output Local",
     .form = ValueForm::Flag,
     .field = {.u16 = &PrmRecord::flags},
     .summary = "no modem: the board runs on the local console",
     .bit = FLAG_OUTPUT_LOCAL},
    {.words = "Baud Maximum",
     .field = {.u16 = &PrmRecord::top_baud},
     .summary = "the port's top speed; 0 is refused and 1200 stored",
     .parse = baud_maximum,
     .print = print_baud_maximum},
    modem_text<&PrmRecord::modem_init>("Init", "the modem's initialisation string"),
    modem_text<&PrmRecord::modem_busy>("Busy", "the string that takes the modem off hook"),
    modem_text<&PrmRecord::modem_ring>("Ring", "the modem's ring message"),
    modem_text<&PrmRecord::modem_answer>("Answer", "the string that answers a call"),
    modem_text<&PrmRecord::modem_connect>("Connect", "the modem's connect message"),
    {.words = "Mask Carrier",
     .field = {.u16 = &PrmRecord::carrier_mask},
     .summary = "the carrier-detect bit of the modem status; 0 is refused and 128 stored",
     .parse = mask_carrier,
     .print = print_mask_carrier},
    {.words = "Mask Handshaking XON",
     .form = ValueForm::Flag,
     .field = {.u16 = &PrmRecord::handshake_flags},
     .summary = "XON/XOFF flow control",
     .bit = HANDSHAKE_XON},
    {.words = "Mask Handshaking CTS",
     .form = ValueForm::Flag,
     .field = {.u16 = &PrmRecord::handshake_flags},
     .summary = "CTS flow control",
     .bit = HANDSHAKE_CTS},
    {.words = "Mask Handshaking DSR",
     .form = ValueForm::Flag,
     .field = {.u16 = &PrmRecord::handshake_flags},
     .summary = "DSR flow control",
     .bit = HANDSHAKE_DSR,
     .print = [](PrmStatementOut& out) {
       out.bit(out.prm().handshake_flags, HANDSHAKE_DSR, "Mask Handshaking DSR");
       print_unknown_handshake(out);
     }},
    {.words = "Send Break",
     .form = ValueForm::Flag,
     .field = {.u16 = &PrmRecord::flags},
     .summary = "turns the send break option on",
     .bit = FLAG_SEND_BREAK},
    {.words = "No",
     .field = {.u16 = &PrmRecord::flags2},
     .summary = "No critical (in lower case) turns its option on; any other No is passed over",
     .parse = no_critical,
     .print = print_no_critical,
     .words_taken = CRITICAL_PLACE},
    {.words = "App", .form = ValueForm::Ignored, .summary = "a line for another program"},
    {.words = "Application", .form = ValueForm::Ignored, .summary = "a line for another program"},
};

}  // namespace

std::span<const PrmStatement> equipment_statements() {
  return EQUIPMENT_STATEMENTS;
}

void parse_equipment_section(RunState& state, ControlFile& file, std::string_view) {
  statement_loop(state, file, [&](std::string& line, std::string_view) {
    return run_statement_rows(EQUIPMENT_STATEMENTS, state, line);
  });
}
