// The Language, Colours and Reader sections.
#include "core/text_ops.h"
#include "core/statement_tables.h"
#include "dump/ctl_prm_lines.h"

namespace {

constexpr std::string_view COLOUR_WORDS[16] = {
    "Black",    "Blue",         "Green",    "Cyan",      "Red",        "Magenta",
    "Brown",    "Grey",         "DarkGrey", "LightBlue", "LightGreen", "LightCyan",
    "LightRed", "LightMagenta", "Yellow",   "White"};

std::string colour_words(uint8_t attribute) {
  std::string words = std::string(COLOUR_WORDS[attribute & 0x0F]) + " on " +
                      std::string(COLOUR_WORDS[(attribute >> 4) & 0x07]);
  if (attribute & 0x80) words += " Blink";
  return words;
}

void colours_section(const BoardFiles& board, CtlPart& part) {
  part.line("Colours");
  if (!board.colours) {
    part.note("COLOURS.DAT could not be read: the colours are the defaults.");
  } else {
    const ColourTable defaults;
    for (size_t slot = 0; slot < COLOUR_SLOTS; ++slot) {
      uint8_t a = board.colours->slots[slot];
      if (a == defaults.slots[slot]) continue;
      std::string element = proper_cased(COLOUR_ELEMENTS[slot].name);
      part.statement(COLOUR_ELEMENTS[slot].name, element + " " + colour_words(a));
    }
  }
  part.end_section();
}

}  // namespace

void write_language_part(const BoardFiles& board, CtlPart& part) {
  PrmLines out(board, part);
  part.line("Language");
  print_statement_rows(language_statements(), out);
  part.end_section();
  part.blank();
  colours_section(board, part);
}

void write_reader_part(const BoardFiles& board, CtlPart& part) {
  const PrmRecord& r = board.prm;
  if (r.reader_archivers_file == 0 && r.reader_packet_name == 0 && r.reader_work_path == 0 &&
      r.reader_phone == 0 && r.reader_message_limit == 0)
    return;
  PrmLines out(board, part);
  part.line("Reader");
  print_statement_rows(reader_statements(), out);
  part.end_section();
}
