// The display and help files of the Session section ("uses" and "file"), and "file date".
#include <tuple>

#include "core/control_file_reader.h"
#include "core/path_ops.h"
#include "core/run_state.h"
#include "core/statement_tables.h"
#include "params/session_statements.h"
#include "params/uses_file_check.h"

namespace {

// The value lies outside the 0 to 3 of the format table and so cannot be mistaken for a format.
constexpr int16_t FILE_DATE_NONE = -1;


std::string qualified_name(RunState& state, std::string_view line) {
  std::string name(rest_from_word(line, 3));
  qualify_path(state, name);
  return name;
}

void store_welcome(RunState& state, const std::string& name) {
  PrmRecord& prm = state.prm;
  prm.welcome_file = heap_add_file(state, name);
  if (prm.rookie_file == 0) prm.rookie_file = prm.welcome_file;
  if (prm.newuser2_file == 0) prm.newuser2_file = prm.welcome_file;
}

}  // namespace

void uses_file(RunState& state, std::string& line, uint16_t PrmRecord::*field) {
  std::string name = qualified_name(state, line);
  state.prm.*field = heap_add_file(state, name);
  check_uses_file(state, name);
}

void file_file(RunState& state, std::string& line, uint16_t PrmRecord::*field) {
  state.prm.*field = heap_add_file(state, qualified_name(state, line));
}

void uses_welcome(RunState& state, std::string& line) {
  std::string name = qualified_name(state, line);
  store_welcome(state, name);
  check_uses_file(state, name);
}

void file_welcome(RunState& state, std::string& line) {
  store_welcome(state, qualified_name(state, line));
}

// "Uses Welcome" fills the rookie and second new-user files while they are empty; another
// file of theirs comes after it.
void print_welcome(PrmStatementOut& out) {
  const PrmRecord& r = out.prm();
  out.heap("welcome_file", r.welcome_file, "Uses Welcome", TextForm::Qualified);
  for (auto [field, name, words] :
       {std::tuple{r.rookie_file, "rookie_file", "Uses Rookie"},
        std::tuple{r.newuser2_file, "newuser2_file", "Uses NewUser2"}}) {
    if (r.welcome_file != 0 && field == 0)
      out.keep(name, "@0", "\"Uses Welcome\" sets it too");
    else if (field != r.welcome_file)
      out.heap(name, field, words, TextForm::Qualified);
  }
}

void file_date(RunState& state, std::string& line) {
  bool automatic = same_word(nth_word(line, 3), "automatic");
  if (automatic)
    state.prm.flags |= FLAG_FILE_DATE_AUTOMATIC;
  else
    state.prm.flags &= static_cast<uint16_t>(~FLAG_FILE_DATE_AUTOMATIC);
  std::string_view format = nth_word(line, 4);
  if (format.empty()) {
    state.prm.file_date_format = automatic ? 0 : FILE_DATE_NONE;
  } else {
    for (size_t i = 0; i < std::size(FILE_DATE_FORMAT_WORDS); ++i) {
      if (same_word(FILE_DATE_FORMAT_WORDS[i], format)) {
        state.prm.file_date_format = static_cast<int16_t>(i);
        return;
      }
    }
    report_unknown_word(state, line, 4);
  }
}

void print_file_date(PrmStatementOut& out) {
  const PrmRecord& r = out.prm();
  bool automatic = (r.flags & FLAG_FILE_DATE_AUTOMATIC) != 0;
  int16_t format = r.file_date_format;
  bool known = format >= 0 && format <= 3;
  std::string words;
  if (automatic && format == 0) return;
  if (automatic && known) {
    words = "File Date Automatic " + std::string(FILE_DATE_FORMAT_WORDS[format]);
  } else if (!automatic && format == FILE_DATE_NONE) {
    words = "File Date None";
  } else if (!automatic && known) {
    words = "File Date None " + std::string(FILE_DATE_FORMAT_WORDS[format]);
  } else {
    out.keep("file_date_format",
             std::to_string(format) + (automatic ? " with" : " without") + " flags bit 0x0200",
             "no \"File Date\" statement gives this pair");
    return;
  }
  out.statement("file_date_format", words);
}
