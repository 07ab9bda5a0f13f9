// The Protocol section: one external file-transfer protocol, stored at its end.
#include <span>

#include "core/control_file_reader.h"
#include "core/run_state.h"
#include "core/section_parsers.h"
#include "core/text_ops.h"
#include "core/value_parsers.h"
#include "sections/protocol_file.h"

namespace {

enum class Value { word_2, rest, rest_unquoted };

// Text fields, each set from word 2 or from the rest of the line from word 2.
struct TextKeyword {
  std::string_view keyword;
  std::span<uint8_t> (*field)(ProtocolRecord&);
  Value value;
};

template <size_t N>
std::span<uint8_t> as_span(std::array<uint8_t, N>& a) {
  return a;
}

constexpr TextKeyword TEXT_KEYWORDS[] = {
    {"logfile", [](ProtocolRecord& r) { return as_span(r.proto_log_file); }, Value::word_2},
    {"controlfile", [](ProtocolRecord& r) { return as_span(r.control_file); }, Value::word_2},
    {"downloadcmd", [](ProtocolRecord& r) { return as_span(r.download_cmd); }, Value::rest},
    {"uploadcmd", [](ProtocolRecord& r) { return as_span(r.upload_cmd); }, Value::rest},
    {"downloadstring", [](ProtocolRecord& r) { return as_span(r.download_string); }, Value::rest},
    {"uploadstring", [](ProtocolRecord& r) { return as_span(r.upload_string); }, Value::rest},
    {"downloadkeyword", [](ProtocolRecord& r) { return as_span(r.download_keyword); },
     Value::rest_unquoted},
    {"uploadkeyword", [](ProtocolRecord& r) { return as_span(r.upload_keyword); },
     Value::rest_unquoted},
};

struct TypeWord {
  std::string_view word;
  uint16_t bit;
};

constexpr TypeWord TYPE_WORDS[] = {{"batch", PROTO_BATCH},
                                   {"bi", PROTO_BI},
                                   {"opus", PROTO_OPUS},
                                   {"errorlevel", PROTO_ERRORLEVEL}};

void set_type(RunState& state, ProtocolRecord& record, std::string_view word) {
  for (const TypeWord& t : TYPE_WORDS) {
    if (same_word(word, t.word)) {
      record.type_flags |= t.bit;
      return;
    }
  }
  report_unknown_statement(state, line_number(state), word);
}

bool protocol_statement(RunState& state, ProtocolRecord& record, std::string_view line,
                        std::string_view word) {
  std::string_view word_2 = nth_word(line, 2);
  std::string_view rest = rest_from_word(line, 2);
  for (const TextKeyword& t : TEXT_KEYWORDS) {
    if (!same_word(word, t.keyword)) continue;
    std::span<uint8_t> field = t.field(record);
    std::string text = t.value == Value::rest_unquoted ? remove_quotes(rest)
                       : std::string(t.value == Value::word_2 ? word_2 : rest);
    if (!field.empty())
      note_cut_text(state, "the text of '" + std::string(word) + "'", text, field.size() - 1);
    copy_bounded(field, text);
    return true;
  }
  if (same_word(word, "filenameword")) {
    record.filename_word = parse_number(word_2);
  } else if (same_word(word, "descriptword")) {
    record.descript_word = parse_number(word_2);
  } else if (same_word(word, "type")) {
    set_type(state, record, word_2);
  } else if (!same_word(word, "app") && !same_word(word, "application")) {
    return false;
  }
  return true;
}

}  // namespace

void parse_protocol_section(RunState& state, ControlFile& file, std::string_view name) {
  ProtocolRecord record;
  statement_loop(state, file, [&](std::string& line, std::string_view word) {
    return protocol_statement(state, record, line, word);
  });
  store_protocol(state, record, name);
}
