// The Protocol section: one external file-transfer protocol, its statements as rows over the
// protocol's record, stored at the section's end.
#include "core/control_file_reader.h"
#include "core/run_state.h"
#include "core/section_parsers.h"
#include "core/statement_tables.h"
#include "sections/protocol_file.h"

namespace {

// A text of the record is cut to its width less its NUL.
constexpr ProtocolStatement PROTOCOL_STATEMENTS[] = {
    {.words = "LogFile",
     .form = ValueForm::Text,
     .field = {.named = "proto_log_file"},
     .summary = "the log file the protocol writes, one word",
     .text = TextForm::Word},
    {.words = "ControlFile",
     .form = ValueForm::Text,
     .field = {.named = "control_file"},
     .summary = "the protocol's control file, one word",
     .text = TextForm::Word},
    {.words = "DownloadCmd",
     .form = ValueForm::Text,
     .field = {.named = "download_cmd"},
     .summary = "the command that sends files to the caller",
     .text = TextForm::RestBlanks},
    {.words = "UploadCmd",
     .form = ValueForm::Text,
     .field = {.named = "upload_cmd"},
     .summary = "the command that receives files from the caller",
     .text = TextForm::RestBlanks},
    {.words = "DownloadString",
     .form = ValueForm::Text,
     .field = {.named = "download_string"},
     .summary = "the log line of a file sent, quotes and all",
     .text = TextForm::RestBlanks},
    {.words = "UploadString",
     .form = ValueForm::Text,
     .field = {.named = "upload_string"},
     .summary = "the log line of a file received, quotes and all",
     .text = TextForm::RestBlanks},
    {.words = "DownloadKeyword",
     .form = ValueForm::Text,
     .field = {.named = "download_keyword"},
     .summary = "the word of the log that marks a file sent, its double quotes removed",
     .text = TextForm::Unquoted},
    {.words = "UploadKeyword",
     .form = ValueForm::Text,
     .field = {.named = "upload_keyword"},
     .summary = "the word of the log that marks a file received, its double quotes removed",
     .text = TextForm::Unquoted},
    {.words = "FilenameWord",
     .form = ValueForm::Number,
     .field = {.i16 = &ProtocolRecord::filename_word},
     .summary = "which word of a log line holds the file's name"},
    {.words = "DescriptWord",
     .form = ValueForm::Number,
     .field = {.i16 = &ProtocolRecord::descript_word},
     .summary = "which word of a log line holds the file's description"},
    // Several "Type" lines add their bits together.
    {.words = "Type Batch",
     .form = ValueForm::Flag,
     .field = {.u16 = &ProtocolRecord::type_flags},
     .summary = "the protocol sends several files at once",
     .bit = PROTO_BATCH},
    {.words = "Type Bi",
     .form = ValueForm::Flag,
     .field = {.u16 = &ProtocolRecord::type_flags},
     .summary = "the protocol sends and receives at once",
     .bit = PROTO_BI},
    {.words = "Type Opus",
     .form = ValueForm::Flag,
     .field = {.u16 = &ProtocolRecord::type_flags},
     .summary = "the protocol writes an Opus-style log",
     .bit = PROTO_OPUS},
    {.words = "Type Errorlevel",
     .form = ValueForm::Flag,
     .field = {.u16 = &ProtocolRecord::type_flags},
     .summary = "the board exits to run the protocol",
     .bit = PROTO_ERRORLEVEL},
    {.words = "App", .form = ValueForm::Ignored, .summary = "a line for another program"},
    {.words = "Application", .form = ValueForm::Ignored, .summary = "a line for another program"},
};

}  // namespace

std::span<const ProtocolStatement> protocol_statements() {
  return PROTOCOL_STATEMENTS;
}

void parse_protocol_section(RunState& state, ControlFile& file, std::string_view name) {
  ProtocolRecord record;
  statement_loop(state, file, [&](std::string& line, std::string_view) {
    return run_statement_rows(PROTOCOL_STATEMENTS, state, record, state, line);
  });
  store_protocol(state, record, name);
}
