// The display and help files of the Session section ("uses" and "file"), and "file date".
#include "core/control_file_reader.h"
#include "core/path_ops.h"
#include "core/run_state.h"
#include "core/statement_tables.h"
#include "params/session_statements.h"
#include "params/uses_file_check.h"

namespace {

// Several kinds may share one field; the first matching row wins. "welcome" has a rule of its
// own and is not listed.
constexpr WordField FILE_KINDS[] = {
    {"logo", &PrmRecord::logo_file},
    {"application", &PrmRecord::application_file},
    {"newuser1", &PrmRecord::newuser1_file},
    {"newuser2", &PrmRecord::newuser2_file},
    {"rookie", &PrmRecord::rookie_file},
    {"quote", &PrmRecord::quote_file},
    {"daylimit", &PrmRecord::daylimit_file},
    {"timewarn", &PrmRecord::timewarn_file},
    {"tooslow", &PrmRecord::tooslow_file},
    {"locatehelp", &PrmRecord::locatehelp_file},
    {"contentshelp", &PrmRecord::contentshelp_file},
    {"xferbaud", &PrmRecord::xferbaud_file},
    {"fileareas", &PrmRecord::fileareas_file},
    {"msgareas", &PrmRecord::msgareas_file},
    {"opedhelp", &PrmRecord::fse_help_file},
    {"quillohelp", &PrmRecord::fse_help_file},
    {"orvedhelp", &PrmRecord::fse_help_file},
    {"lorehelp", &PrmRecord::line_editor_help_file},
    {"drabhelp", &PrmRecord::line_editor_help_file},
    {"replacehelp", &PrmRecord::replacehelp_file},
    {"inquirehelp", &PrmRecord::inquirehelp_file},
    {"leaving", &PrmRecord::leaving_file},
    {"returning", &PrmRecord::returning_file},
    {"byebye", &PrmRecord::byebye_file},
    {"barricade", &PrmRecord::barricade_file},
    {"badlogon", &PrmRecord::badlogon_file},
    {"nospace", &PrmRecord::nospace_file},
    {"beginchat", &PrmRecord::beginchat_file},
    {"endchat", &PrmRecord::endchat_file},
    {"shell_leaving", &PrmRecord::shell_leaving_file},
    {"shell_returning", &PrmRecord::shell_returning_file},
    {"nomail", &PrmRecord::nomail_file},
    {"notfound", &PrmRecord::notfound_file},
    {"cant_enter_area", &PrmRecord::cant_enter_area_file},
    {"filename_format", &PrmRecord::filename_format_file},
    {"scanhelp", &PrmRecord::scanhelp_file},
    {"protocoldump", &PrmRecord::protocoldump_file},
    {"tunes", &PrmRecord::tunes_file},
    {"listhelp", &PrmRecord::listhelp_file},
};

// This bit lives in flags, which the Session section's other statements also write, so it is set
// and cleared here without disturbing its neighbours.
constexpr uint16_t FILE_DATE_AUTOMATIC = 0x0200;
// The value lies outside the 0 to 3 of the format table and so cannot be mistaken for a format.
constexpr int16_t FILE_DATE_NONE = -1;

// Format words accepted in the mode's place for old control files; they change nothing.
constexpr std::string_view OLD_DATE_MODES[] = {"yymmdd", "mm/dd/yy", "mm-dd-yy", "dd"};

constexpr WordValue FILE_DATE_FORMATS[] = {
    {"mm-dd-yy", 0}, {"dd-mm-yy", 1}, {"yy-mm-dd", 2}, {"yymmdd", 3}};

// Reads "file date <mode> <format>". The mode sets or clears the automatic bit, and the format is
// looked at only after a valid mode: an old format word in the mode's place, or an unknown word,
// leaves both the bit and the stored format as they were.
void file_date(RunState& state, std::string_view line) {
  std::string_view mode = nth_word(line, 3);
  bool automatic = same_word(mode, "automatic");
  if (automatic) {
    state.prm.flags |= FILE_DATE_AUTOMATIC;
  } else if (same_word(mode, "none") || same_word(mode, "manual")) {
    // The complement is computed as an int, so the cast brings it back to 16 bits, 0xFDFF, which
    // keeps the other fifteen flags.
    state.prm.flags &= static_cast<uint16_t>(~FILE_DATE_AUTOMATIC);
  } else {
    if (!is_one_of(mode, OLD_DATE_MODES)) report_unknown_word(state, line, 3);
    return;
  }
  std::string_view format = nth_word(line, 4);
  if (format.empty()) {
    // Without a format, "automatic" falls back to 0, the same as "mm-dd-yy", while "none" and
    // "manual" store -1.
    state.prm.file_date_format = automatic ? 0 : FILE_DATE_NONE;
  } else if (const WordValue* f = find_row<WordValue>(FILE_DATE_FORMATS, format)) {
    state.prm.file_date_format = static_cast<int16_t>(f->value);
  } else {
    // By now the mode has already taken effect; just the format keeps its earlier value.
    report_unknown_word(state, line, 4);
  }
}

}  // namespace

void parse_session_file_statement(RunState& state, std::string& line, FileStatement which) {
  std::string kind(nth_word(line, 2));
  // This has to be caught before the rest of the line is treated as a path, since a mode and a
  // format follow and no file name. "uses date" goes on and is reported as unknown, because the
  // table has no such row.
  if (which == FileStatement::file && same_word(kind, "date")) {
    file_date(state, line);
    return;
  }
  // The name gets a string of its own because qualify_path works on it in place, and the result is
  // used both for the record and for the check at the end.
  std::string name(rest_from_word(line, 3));
  qualify_path(state, name);
  PrmRecord& prm = state.prm;
  if (same_word(kind, "welcome")) {
    prm.welcome_file = heap_add_file(state, name);
    if (prm.rookie_file == 0) prm.rookie_file = prm.welcome_file;
    if (prm.newuser2_file == 0) prm.newuser2_file = prm.welcome_file;
  } else if (const WordField* k = find_row<WordField>(FILE_KINDS, kind)) {
    prm.*k->field = heap_add_file(state, name);
  } else {
    report_unknown_statement(state, line_number(state), kind);
  }
  // The check comes after the kind has been handled and also runs when the kind was unknown.
  if (which == FileStatement::uses) check_uses_file(state, name);
}
