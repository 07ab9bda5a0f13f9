// The Reader section: the offline message reader's settings in the parameter record. The
// second word of "packet", "work", "phone" and "max" is a filler (Packet Name, Max Messages);
// the value comes after it.
#include "core/control_file_reader.h"
#include "core/path_ops.h"
#include "core/prm_heap.h"
#include "core/run_state.h"
#include "core/section_parsers.h"
#include "core/statement_tables.h"
#include "core/text_ops.h"
#include "core/value_parsers.h"

namespace {

constexpr size_t PACKET_NAME_MAX = 8;

// The directory offered for creation is the one stored, qualified with the system path.
void work_directory(RunState& state, std::string& line) {
  state.prm.reader_work_path = heap_add_dir(state, nth_word(line, 3));
  std::string stored = heap_string(state.heap, state.prm.reader_work_path);
  if (!stored.empty() && !dir_exists(stored)) create_dir_prompt(state, stored);
}

constexpr PrmStatement READER_STATEMENTS[] = {
    {.words = "Archivers",
     .form = ValueForm::Text,
     .field = {.u16 = &PrmRecord::reader_archivers_file},
     .summary = "the file of archivers the offline reader packs with",
     .text = TextForm::FileWord},
    {.words = "Packet Name",
     .form = ValueForm::Text,
     .field = {.u16 = &PrmRecord::reader_packet_name},
     .summary = "the name of the mail packets, at most 8 characters",
     .fillers = 1,
     .text = TextForm::Word,
     .cut = PACKET_NAME_MAX},
    {.words = "Work Directory",
     .form = ValueForm::Text,
     .field = {.u16 = &PrmRecord::reader_work_path},
     .summary = "the offline reader's work directory; offered for creation",
     .fillers = 1,
     .text = TextForm::DirWord,
     .parse = work_directory},
    {.words = "Phone Number",
     .form = ValueForm::Text,
     .field = {.u16 = &PrmRecord::reader_phone},
     .summary = "the board's phone number as the packets give it",
     .fillers = 1},
    {.words = "Max Messages",
     .form = ValueForm::Number,
     .field = {.i16 = &PrmRecord::reader_message_limit},
     .summary = "the most messages a packet holds",
     .fillers = 1},
    {.words = "App", .form = ValueForm::Ignored, .summary = "a line for another program"},
    {.words = "Application", .form = ValueForm::Ignored, .summary = "a line for another program"},
};

}  // namespace

std::span<const PrmStatement> reader_statements() {
  return READER_STATEMENTS;
}

void parse_reader_section(RunState& state, ControlFile& file, std::string_view) {
  statement_loop(state, file, [&state](std::string& line, std::string_view) {
    return run_statement_rows(READER_STATEMENTS, state, line);
  });
}
