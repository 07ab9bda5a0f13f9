// The Language, Colours and Reader sections.
#include "core/text_ops.h"
#include "core/statement_tables.h"
#include "dump/ctl_prm_lines.h"

namespace {

void colours_section(const BoardFiles& board, CtlPart& part) {
  part.line("Colours");
  if (!board.colours) {
    part.note("COLOURS.DAT could not be read: the colours are the defaults.");
  } else {
    PrmLines out(board, part);
    print_statement_rows(colour_statements(), *board.colours, ColourTable{}, out);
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
