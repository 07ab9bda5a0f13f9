// The Session section from the parameter record.
#include "core/statement_tables.h"
#include "dump/ctl_prm_lines.h"

void write_session_part(const BoardFiles& board, CtlPart& part) {
  PrmLines out(board, part);
  part.line("Session");
  print_statement_rows(session_statements(), out);
  part.end_section();
}
