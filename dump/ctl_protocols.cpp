// The Protocol sections from the protocol control file and the parameter record's tables.
#include <algorithm>

#include "core/console.h"
#include "dump/ctl_prm_lines.h"

namespace {

// The field string serves twice: field_of picks the record member by it, and the part reports the
// statement under it. The form counts only while quote is false.
struct ProtocolText {
  std::string_view field;
  std::string_view keyword;
  TextForm form;
  bool quote;  // written in double quotes, which the statement removes
};

constexpr ProtocolText TEXTS[] = {
    {"proto_log_file", "LogFile", TextForm::Word, false},
    {"control_file", "ControlFile", TextForm::Word, false},
    {"download_cmd", "DownloadCmd", TextForm::RestBlanks, false},
    {"upload_cmd", "UploadCmd", TextForm::RestBlanks, false},
    {"download_string", "DownloadString", TextForm::RestBlanks, false},
    {"upload_string", "UploadString", TextForm::RestBlanks, false},
    {"download_keyword", "DownloadKeyword", TextForm::RestBlanks, true},
    {"upload_keyword", "UploadKeyword", TextForm::RestBlanks, true},
};

// A name without a branch of its own falls through to upload_keyword, so a new row in TEXTS needs
// a new branch here too.
std::string field_of(const ProtocolRecord& r, std::string_view field) {
  if (field == "proto_log_file") return field_text(r.proto_log_file);
  if (field == "control_file") return field_text(r.control_file);
  if (field == "download_cmd") return field_text(r.download_cmd);
  if (field == "upload_cmd") return field_text(r.upload_cmd);
  if (field == "download_string") return field_text(r.download_string);
  if (field == "upload_string") return field_text(r.upload_string);
  if (field == "download_keyword") return field_text(r.download_keyword);
  return field_text(r.upload_keyword);
}

// Inside double quotes every double quote of the value is doubled.
std::string in_quotes(std::string_view value) {
  // The value a"b comes out as "a""b".
  std::string out = "\"";
  for (char c : value) {
    out += c;
    if (c == '"') out += '"';
  }
  return out + "\"";
}

constexpr ValueName TYPE_WORDS[] = {{PROTO_BATCH, "Batch"},
                                    {PROTO_OPUS, "Opus"},
                                    {PROTO_ERRORLEVEL, "Errorlevel"},
                                    {PROTO_BI, "Bi"}};

// Derives the byte that the parameter record should hold beside this protocol: Batch alone gives
// 0x80, Errorlevel alone 0x40, both 0xC0. Opus and Bi add nothing.
uint8_t prm_flags_of(uint16_t type_flags) {
  return static_cast<uint8_t>(((type_flags & PROTO_BATCH) ? 0x80 : 0) |
                              ((type_flags & PROTO_ERRORLEVEL) ? 0x40 : 0));
}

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

}  // namespace

void write_protocols_part(const BoardFiles& board, CtlPart& part) {
  const PrmRecord& prm = board.prm;
  for (size_t i = 0; i < board.protocols.size(); ++i) {
    const ProtocolRecord& r = board.protocols[i];
    std::string prefix = "protocols[" + std::to_string(i) + "].";
    std::optional<std::string> name = section_name(board, i, r);
    if (!name) {
      // Without an agreed name there is no section line to hold the other statements, so the
      // record leaves just this comment.
      part.keep(prefix + "proto_name", quoted(field_text(r.proto_name)),
                "the parameter file does not hold this name for the protocol");
      continue;
    }
    if (!part.opening(prefix + "proto_name", "Protocol " + *name)) continue;
    // The index needs no check here, because section_name gives a name only for i below
    // PRM_PROTOCOL_COUNT. recover_control_file later sorts the movable parts by this lowest
    // offset.
    part.first_heap_offset = std::min(part.first_heap_offset, prm.protocol_name[i]);
    // The types are separate bits, so a protocol with Batch and Bi set gets two Type statements.
    for (const ValueName& t : TYPE_WORDS)
      if (r.type_flags & t.value)
        part.statement(prefix + "type_flags", "Type " + std::string(t.name));
    if (r.type_flags & ~0x001F)
      part.keep(prefix + "type_flags", cformat("0x%04X", r.type_flags & ~0x001F),
                "bits no statement sets");
    for (const ProtocolText& t : TEXTS) {
      std::string value = field_of(r, t.field);
      if (value.empty()) continue;
      std::string field = prefix + std::string(t.field);
      // Quoted values skip render_text, so unlike the other texts they cannot end up as a kept
      // comment here.
      if (t.quote) {
        part.statement(field, std::string(t.keyword) + " " + in_quotes(value));
        continue;
      }
      Rendered words = render_text(value, t.form, board.sys_path);
      if (words.words)
        part.statement(field, std::string(t.keyword) + " " + *words.words);
      else
        part.keep(field, quoted(value), words.why);
    }
    if (r.filename_word != 0)
      part.statement(prefix + "filename_word", "FilenameWord " + std::to_string(r.filename_word));
    if (r.descript_word != 0)
      part.statement(prefix + "descript_word", "DescriptWord " + std::to_string(r.descript_word));
    // The byte is reported only when it disagrees with the types just written: a Batch protocol
    // should have 0x80, so 0xC0 there is kept as a comment.
    if (i < PRM_PROTOCOL_COUNT && prm.protocol_flags[i] != prm_flags_of(r.type_flags))
      part.keep("protocol_flags[" + std::to_string(i) + "]",
                cformat("0x%02X", prm.protocol_flags[i]), "the protocol's types give the flags");
    if (i < PRM_PROTOCOL_COUNT && prm.protocol_aux[i] != 0)
      part.keep("protocol_aux[" + std::to_string(i) + "]", std::to_string(prm.protocol_aux[i]),
                "no statement sets it");
    part.line("end");
    part.blank();
  }
  // Slots of the parameter record beyond the last protocol record have no section to go in; a slot
  // with any of its three values set is kept. With as many records as slots or more, the loop does
  // nothing.
  for (size_t i = board.protocols.size(); i < PRM_PROTOCOL_COUNT; ++i)
    if (prm.protocol_name[i] != 0 || prm.protocol_flags[i] != 0 || prm.protocol_aux[i] != 0)
      part.keep("protocol_name[" + std::to_string(i) + "]",
                "@" + std::to_string(prm.protocol_name[i]),
                "a protocol the protocol control file does not hold");
}
