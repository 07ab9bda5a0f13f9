// The Language section: the languages the board offers, in order, and from the head of each
// compiled language file the sizes the board must reserve for language data.
#include "core/control_file_reader.h"
#include "core/run_state.h"
#include "core/section_parsers.h"
#include "core/statement_tables.h"
#include "host/files.h"

namespace {

// The compiler reads only this much of a language file; a shorter file counts its missing
// words as 0.
constexpr size_t LANGUAGE_HEAD_SIZE = 58;

uint16_t head_word(const std::vector<uint8_t>& head, size_t offset) {
  return static_cast<uint16_t>(head[offset] | (head[offset + 1] << 8));
}

void keep_largest(uint16_t& field, uint16_t value) {
  if (value > field) field = value;
}

uint16_t doubled(uint16_t count) {
  return static_cast<uint16_t>(count * 2);
}

void statement_language(RunState& state, std::string& line) {
  PrmRecord& prm = state.prm;
  if (prm.lang_count >= PRM_LANGUAGE_COUNT) {
    warn(state, cformat("\n\aToo many languages on line %d of CTL file!\n", line_number(state)));
    return;
  }
  state.seen.seen_language = true;
  std::string name(nth_word(line, 2));
  prm.lang_name[prm.lang_count] = heap_add_text(state, name);
  std::string file_name = heap_string(state.heap, prm.lang_path) + name + ".LTF";
  std::optional<std::vector<uint8_t>> head =
      host::read_file_prefix(host::resolve_dos_path(file_name), LANGUAGE_HEAD_SIZE);
  if (!head)
    fatal(state, cformat("\nFatal error opening language file `%s'!\n", file_name.c_str()));
  head->resize(LANGUAGE_HEAD_SIZE, 0);
  keep_largest(prm.lang_largest_a, head_word(*head, 34));
  keep_largest(prm.lang_largest_b, head_word(*head, 36));
  keep_largest(prm.lang_largest_c_bytes, doubled(head_word(*head, 44)));
  keep_largest(prm.lang_largest_d, head_word(*head, 46));
  if (prm.lang_count == 0) {
    prm.lang_first_e_bytes = doubled(head_word(*head, 54));
    prm.lang_first_f = head_word(*head, 56);
  }
  ++prm.lang_count;
}

constexpr Keyword LANGUAGE_STATEMENTS[] = {
    {"language", statement_language},
    {"app", [](RunState&, std::string&) {}},
    {"application", [](RunState&, std::string&) {}},
};

}  // namespace

void parse_language_section(RunState& state, ControlFile& file, std::string_view) {
  statement_loop(state, file, [&](std::string& line, std::string_view word) {
    return run_keyword(LANGUAGE_STATEMENTS, state, line, word);
  });
}
