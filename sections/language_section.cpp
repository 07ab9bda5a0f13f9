// The Language section: the languages the board offers, in order, and from the head of each
// compiled language file the sizes the board must reserve for language data.
#include <algorithm>

#include "core/control_file_reader.h"
#include "core/run_state.h"
#include "core/section_parsers.h"
#include "core/statement_tables.h"
#include "formats/language_file.h"
#include "host/files.h"

namespace {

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
  std::optional<std::vector<uint8_t>> bytes =
      host::read_file_prefix(host::resolve_dos_path(file_name), LanguageFileHead::SIZE);
  if (!bytes)
    fatal(state, cformat("\nFatal error opening language file `%s'!\n", file_name.c_str()));
  // A file shorter than the head counts its missing words as 0.
  bytes->resize(LanguageFileHead::SIZE, 0);
  const LanguageFileHead head = decode_record<LanguageFileHead>(*bytes);
  keep_largest(prm.lang_largest_a, head.largest_a);
  keep_largest(prm.lang_largest_b, head.largest_b);
  keep_largest(prm.lang_largest_c_bytes, doubled(head.c_count));
  keep_largest(prm.lang_largest_d, head.largest_d);
  if (prm.lang_count == 0) {
    prm.lang_first_e_bytes = doubled(head.first_e_count);
    prm.lang_first_f = head.first_f;
  }
  ++prm.lang_count;
}

// The languages in their order: a language's number is its place.
void print_languages(PrmStatementOut& out) {
  const PrmRecord& r = out.prm();
  size_t count = std::min<size_t>(r.lang_count, PRM_LANGUAGE_COUNT);
  if (r.lang_count > PRM_LANGUAGE_COUNT)
    out.keep("lang_count", std::to_string(r.lang_count), "at most 8 languages fit");
  for (size_t i = 0; i < PRM_LANGUAGE_COUNT; ++i) {
    std::string field = "lang_name[" + std::to_string(i) + "]";
    if (i >= count) {
      if (r.lang_name[i] != 0)
        out.keep(field, "@" + std::to_string(r.lang_name[i]), "past the languages counted");
    } else if (r.lang_name[i] == 0) {
      out.keep(field, "@0", "\"Language\" always stores a name");
    } else {
      out.numbered_heap(field, r.lang_name[i], "Language", TextForm::Word);
    }
  }
}

constexpr PrmStatement LANGUAGE_STATEMENTS[] = {
    {.words = "Language",
     .summary = "a language the board offers, by the name of its .LTF file; at most 8, "
                "numbered in their order",
     .parse = statement_language,
     .print = print_languages},
    {.words = "App", .form = ValueForm::Ignored, .summary = "a line for another program"},
    {.words = "Application", .form = ValueForm::Ignored, .summary = "a line for another program"},
};

}  // namespace

std::span<const PrmStatement> language_statements() {
  return LANGUAGE_STATEMENTS;
}

void parse_language_section(RunState& state, ControlFile& file, std::string_view) {
  statement_loop(state, file, [&](std::string& line, std::string_view) {
    return run_statement_rows(LANGUAGE_STATEMENTS, state, line);
  });
}
