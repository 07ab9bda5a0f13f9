// The System, Equipment and Matrix sections from the parameter record.
#include <utility>

#include "core/console.h"
#include "core/statement_tables.h"
#include "dump/ctl_prm_lines.h"

namespace {

constexpr uint16_t FLAGS_KNOWN = static_cast<uint16_t>(~FLAG_UNUSED);
constexpr uint16_t FLAGS2_KNOWN = static_cast<uint16_t>(~FLAG2_UNUSED);

void system_section(PrmLines& out) {
  const PrmRecord& r = out.prm();
  CtlPart& part = out.part();
  out.dirs_before_system_path = true;
  part.line("System");
  print_statement_rows(system_statements(), out);
  if (r.flags & ~FLAGS_KNOWN)
    part.keep("flags", cformat("0x%04X", r.flags & ~FLAGS_KNOWN), "a bit no statement sets");
  if (r.flags2 & ~FLAGS2_KNOWN)
    part.keep("flags2", cformat("0x%04X", r.flags2 & ~FLAGS2_KNOWN), "bits no statement sets");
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
