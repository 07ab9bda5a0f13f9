// The Protocol sections from the protocol control file and the parameter record's tables:
// each protocol's statements written back by their rows.
#include <algorithm>

#include "core/console.h"
#include "core/statement_tables.h"
#include "dump/ctl_prm_lines.h"

namespace {

// The name on the section line: the heap keeps it whole without trailing blanks, the record
// its first 39 characters as written.
std::optional<std::string> section_name(const BoardFiles& board, size_t i,
                                        const ProtocolRecord& r) {
  std::string in_record = field_text(r.proto_name);
  std::optional<std::string> in_heap =
      i < PRM_PROTOCOL_COUNT ? heap_text(board, board.prm.protocol_name[i]) : std::nullopt;
  // This also covers every record past the PRM_PROTOCOL_COUNT slots, which has no heap name to
  // compare with.
  if (!in_heap) return std::nullopt;
  std::string name = *in_heap;
  // With "Zmodem" in the heap and "Zmodem" plus two blanks in the record, the record's copy is
  // taken, so the trailing blanks survive.
  if (in_record.size() > name.size() && in_record.substr(0, name.size()) == name &&
      in_record.find_first_not_of(" \t", name.size()) == std::string::npos)
    name = in_record;
  // The two copies must agree as far as the record reaches: a heap name of 45 characters passes
  // when its first 39 equal the record's text. An empty name or one that starts with a blank is
  // refused.
  if (name.empty() || name.front() == ' ' || name.front() == '\t' ||
      name.substr(0, r.proto_name.size() - 1) != in_record)
    return std::nullopt;
  return name;
}

// The type bits the rows set, and the one every stored record has.
uint16_t bits_set_by_statements() {
  uint16_t bits = PROTO_DEFINED;
  for (const ProtocolStatement& row : protocol_statements())
    if (row.form == ValueForm::Flag) bits |= row.bit;
  return bits;
}

}  // namespace

void write_protocols_part(const BoardFiles& board, CtlPart& part) {
  const PrmRecord& prm = board.prm;
  for (size_t i = 0; i < board.protocols.size(); ++i) {
    const ProtocolRecord& r = board.protocols[i];
    std::string prefix = "protocols[" + std::to_string(i) + "].";
    std::optional<std::string> name = section_name(board, i, r);
    if (!name) {
      part.keep(prefix + "proto_name", quoted(field_text(r.proto_name)),
                "the parameter file does not hold this name for the protocol");
      continue;
    }
    if (!part.opening(prefix + "proto_name", "Protocol " + *name)) continue;
    part.first_heap_offset = std::min(part.first_heap_offset, prm.protocol_name[i]);
    PrmLines out(board, part);
    out.field_prefix = prefix;
    print_statement_rows(protocol_statements(), r, ProtocolRecord{}, out);
    if (auto other = static_cast<uint16_t>(r.type_flags & ~bits_set_by_statements()))
      part.keep(prefix + "type_flags", cformat("0x%04X", other), "bits no statement sets");
    if (i < PRM_PROTOCOL_COUNT && prm.protocol_flags[i] != protocol_prm_flags(r.type_flags))
      part.keep("protocol_flags[" + std::to_string(i) + "]",
                cformat("0x%02X", prm.protocol_flags[i]), "the protocol's types give the flags");
    if (i < PRM_PROTOCOL_COUNT && prm.protocol_aux[i] != 0)
      part.keep("protocol_aux[" + std::to_string(i) + "]", std::to_string(prm.protocol_aux[i]),
                "no statement sets it");
    part.line("end");
    part.blank();
  }
  for (size_t i = board.protocols.size(); i < PRM_PROTOCOL_COUNT; ++i)
    if (prm.protocol_name[i] != 0 || prm.protocol_flags[i] != 0 || prm.protocol_aux[i] != 0)
      part.keep("protocol_name[" + std::to_string(i) + "]",
                "@" + std::to_string(prm.protocol_name[i]),
                "a protocol the protocol control file does not hold");
}
