// The System, Equipment and Matrix sections from the parameter record.
#include <utility>

#include "core/console.h"
#include "core/statement_tables.h"
#include "dump/ctl_prm_lines.h"

namespace {

// The bits of a flag word that some statement sets: a flag row's, or one a statement of its
// own sets (`by_own_statements`).
uint16_t known_bits(uint16_t PrmRecord::*word, uint16_t by_own_statements) {
  uint16_t known = by_own_statements;
  for (PrmRows rows : PRM_SECTIONS)
    for (const PrmStatement& row : rows())
      if (row.form == ValueForm::Flag && row.field.u16 == word) known |= row.bit;
  return known;
}


void system_section(PrmLines& out) {
  const PrmRecord& r = out.prm();
  CtlPart& part = out.part();
  out.dirs_before_system_path = true;
  part.line("System");
  print_statement_rows(system_statements(), out);
  const uint16_t flags_known =
      known_bits(&PrmRecord::flags, FLAG_LOG_ECHOMAIL | FLAG_FILE_DATE_AUTOMATIC);
  const uint16_t flags2_known =
      known_bits(&PrmRecord::flags2, FLAG2_IBM_SNOW | FLAG2_NO_CRITICAL | FLAG2_DUPES |
                                         FLAG2_DUPES_EXTENSION | FLAG2_GLOBAL);
  if (r.flags & ~flags_known)
    part.keep("flags", cformat("0x%04X", r.flags & ~flags_known), "a bit no statement sets");
  if (r.flags2 & ~flags2_known)
    part.keep("flags2", cformat("0x%04X", r.flags2 & ~flags2_known), "bits no statement sets");
  ReservedBytes reserved(part, "");
  PrmRecord::describe(r, reserved);
  part.end_section();
  out.dirs_before_system_path = false;
}

}  // namespace

void write_system_part(const BoardFiles& board, CtlPart& part) {
  PrmLines out(board, part);
  for (auto [statement, name] :
       {std::pair{"version14 ", &board.opus14_name}, std::pair{"version17 ", &board.opus17_name}})
    if (!name->empty()) part.opening(statement, statement + *name);
  system_section(out);
  part.blank();
  part.line("Equipment");
  print_statement_rows(equipment_statements(), out);
  part.end_section();
  part.blank();
  part.line("Matrix");
  print_statement_rows(matrix_statements(), out);
  part.end_section();
}
