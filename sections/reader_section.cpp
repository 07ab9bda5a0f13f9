// The Reader section: the offline message reader's settings in the parameter record. The
// second word of "packet", "work", "phone" and "max" is a filler (Packet Name, Max Messages);
// the value comes after it.
#include "core/control_file_reader.h"
#include "core/path_ops.h"
#include "core/prm_heap.h"
#include "core/run_state.h"
#include "core/section_parsers.h"
#include "core/text_ops.h"
#include "core/value_parsers.h"

namespace {

constexpr size_t PACKET_NAME_MAX = 8;

using ReaderAction = void (*)(RunState&, std::string_view line);

void set_archivers(RunState& state, std::string_view line) {
  state.prm.reader_archivers_file = heap_add_file(state, nth_word(line, 2));
}

void set_packet(RunState& state, std::string_view line) {
  state.prm.reader_packet_name = heap_add_text(state, nth_word(line, 3).substr(0, PACKET_NAME_MAX));
}

// The directory offered for creation is the one stored, qualified with the system path.
void set_work(RunState& state, std::string_view line) {
  state.prm.reader_work_path = heap_add_dir(state, nth_word(line, 3));
  std::string stored = heap_string(state.heap, state.prm.reader_work_path);
  if (!stored.empty() && !dir_exists(stored)) create_dir_prompt(state, stored);
}

void set_phone(RunState& state, std::string_view line) {
  state.prm.reader_phone = heap_add_text(state, rest_from_word(line, 3));
}

void set_max(RunState& state, std::string_view line) {
  state.prm.reader_message_limit = parse_number(nth_word(line, 3));
}

void ignore(RunState&, std::string_view) {}

struct ReaderStatement {
  std::string_view keyword;
  ReaderAction action;
};

constexpr ReaderStatement READER_STATEMENTS[] = {
    {"archivers", set_archivers}, {"packet", set_packet}, {"work", set_work},
    {"phone", set_phone},         {"max", set_max},       {"app", ignore},
    {"application", ignore},
};

}  // namespace

void parse_reader_section(RunState& state, ControlFile& file, std::string_view) {
  statement_loop(state, file, [&state](std::string& line, std::string_view word) {
    for (const ReaderStatement& s : READER_STATEMENTS) {
      if (same_word(word, s.keyword)) {
        s.action(state, line);
        return true;
      }
    }
    return false;
  });
}
