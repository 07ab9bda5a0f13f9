// The System section: the board's and sysop's names, screen, multitasker and log, and the
// directories, above all the system directory that qualifies every later file name.
#include "core/control_file_reader.h"
#include "core/dos_name_notes.h"
#include "core/path_ops.h"
#include "core/run_state.h"
#include "core/section_parsers.h"
#include "core/statement_tables.h"
#include "core/value_parsers.h"
#include "params/uses_file_check.h"

namespace {

// The board shows at most this many characters of its name; one more is kept.
constexpr size_t SYSTEM_NAME_MAX = 60;

constexpr ValueName LOG_LEVELS[] = {{2, "terse"}, {4, "verbose"}, {6, "trace"}};
constexpr std::string_view LOG_LEVEL_WORDS[] = {"terse", "verbose", "trace"};
constexpr WordPlace LOG_LEVEL_PLACE[] = {{0, LOG_LEVEL_WORDS}};
constexpr uint8_t DEFAULT_LOG_LEVEL = 2;

bool is_fully_qualified(std::string_view dir) {
  return dir.size() >= 3 && dir[1] == ':' && dir[2] == '\\';
}

void path_system(RunState& state, std::string& line) {
  std::string dir(rest_from_word(line, 3));
  if (!is_fully_qualified(dir)) {
    fatal(state, cformat("\n\aError!  `Path System' on line %d must have a fully-qualified "
                         "path!\nie.  Path System D:\\Path\\\n",
                         line_number(state)));
  }
  state.prm.sys_path = heap_add_dir(state, dir);
  // Fully qualified already, so the directory offered is the one written, with the backslash
  // the heap adds.
  std::string written(dir);
  drop_trailing_blanks(written);
  if (written.back() != '\\') written.push_back('\\');
  if (!dir_exists(written)) {
    create_dir_prompt(state, written);
    note_drive_c_taken(state, written);
  }
  if (state.prm.net_info_path == 0) state.prm.net_info_path = state.prm.sys_path;
}

void print_path_system(PrmStatementOut& out) {
  const PrmRecord& r = out.prm();
  if (r.sys_path == 0) return;
  std::optional<std::string> path = out.heap_text(r.sys_path);
  bool qualified = path && is_fully_qualified(*path) && path->back() == '\\' &&
                   proper_cased(*path) == *path;
  if (!qualified) {
    out.keep("sys_path", path ? out.quoted(*path) : "@" + std::to_string(r.sys_path),
             "not a full directory path as \"Path System\" stores it");
    return;
  }
  out.heap_statement("sys_path", "Path System " + *path, r.sys_path);
}

// The board expects the empty $TEMP$.$$$ in its temporary directory. --check changes
// nothing; a marker that is there is kept as it is.
void path_temp(RunState& state, std::string& line) {
  state.prm.temp_path = add_dir_offering_creation(state, std::string(rest_from_word(line, 3)));
  if (!state.long_options.check)
    make_marker(state, heap_string(state.heap, state.prm.temp_path) + "$TEMP$.$$$");
}

// Only the password file is a System kind of "uses" and "file".
void uses_password(RunState& state, std::string& line) {
  std::string name(rest_from_word(line, 3));
  qualify_path(state, name);
  state.prm.password_file = heap_add_file(state, name);
  check_uses_file(state, name);
}

void file_password(RunState& state, std::string& line) {
  std::string name(rest_from_word(line, 3));
  qualify_path(state, name);
  state.prm.password_file = heap_add_file(state, name);
}

void log_file(RunState& state, std::string& line) {
  std::string name(rest_from_word(line, 3));
  state.prm.log_file = heap_add_file(state, name);
  // The directory tested is that of the stored, qualified name: a relative name lies under
  // the system directory, which is where the board will write the log.
  if (name.find('\\') != std::string::npos) {
    std::string dir = heap_string(state.heap, state.prm.log_file);
    dir.resize(dir.find_last_of('\\'));  // the stored name holds the written backslash
    // Nothing before the backslash: the log lies in the root of the current drive.
    if (!dir.empty() && !dir_exists(dir)) create_dir_prompt(state, dir);
  }
}

// "Log Mode" and "Log Level": a level by name or by number.
void log_level(RunState& state, std::string& line) {
  std::string_view level = nth_word(line, 3);
  if (const ValueName* named = find_value_name(LOG_LEVELS, level)) {
    state.prm.log_level = static_cast<uint8_t>(named->value);
  } else if (!level.empty() && level[0] >= '0' && level[0] <= '9') {
    state.prm.log_level = low_byte(parse_number(level));
  } else {
    report_unknown_word(state, line, 3);
    state.prm.log_level = DEFAULT_LOG_LEVEL;
  }
}

void print_log_level(PrmStatementOut& out) {
  const PrmRecord& r = out.prm();
  if (r.log_level == 4 || r.log_level == 6)
    out.choice("log_level", r.log_level, out.defaults().log_level, LOG_LEVELS, "Log Mode");
  else
    out.number("log_level", r.log_level, out.defaults().log_level, "Log Mode");
}

void video_snow(RunState& state, std::string&) {
  state.prm.video_mode = 2;
  state.prm.flags2 |= FLAG2_IBM_SNOW;
}

// The snow-free IBM mode is "ibm" and the bit that says so.
void print_video(PrmStatementOut& out) {
  const PrmRecord& r = out.prm();
  bool snow = (r.flags2 & FLAG2_IBM_SNOW) != 0;
  if (snow) out.statement("video_mode", "Video IBM/Snow");
  out.choice("video_mode", r.video_mode, snow ? 2 : out.defaults().video_mode,
             prm_names::video_modes, "Video");
}

constexpr PrmStatement SYSTEM_STATEMENTS[] = {
    {.words = "Path System",
     .form = ValueForm::Text,
     .field = {.u16 = &PrmRecord::sys_path},
     .summary = "the system directory, fully qualified; later file names are put under it",
     .text = TextForm::Dir,
     .parse = path_system,
     .print = print_path_system},
    {.words = "Name",
     .form = ValueForm::Text,
     .field = {.u16 = &PrmRecord::system_name},
     .summary = "the board's name",
     .cut = SYSTEM_NAME_MAX + 1},
    {.words = "Sysop",
     .form = ValueForm::Text,
     .field = {.u16 = &PrmRecord::sysop_name},
     .summary = "the sysop's name"},
    {.words = "Video IBM/Snow",
     .summary = "video mode IBM, with the snow bit set",
     .parse = video_snow,
     .print = printed_by_another_row},
    {.words = "Video",
     .form = ValueForm::Choice,
     .field = {.u8 = &PrmRecord::video_mode},
     .summary = "how the board writes to the screen",
     .choices = prm_names::video_modes,
     .print = print_video},
    {.words = "Multitasker",
     .form = ValueForm::Choice,
     .field = {.u8 = &PrmRecord::multitasker},
     .summary = "the multitasker the board runs under",
     .choices = prm_names::multitaskers},
    {.words = "Task",
     .form = ValueForm::Number,
     .field = {.u8 = &PrmRecord::task_number},
     .summary = "the board's task number (low 8 bits kept)"},
    {.words = "Log Mode",
     .field = {.u8 = &PrmRecord::log_level},
     .summary = "how much the board logs: Terse, Verbose, Trace or a number",
     .parse = log_level,
     .print = print_log_level,
     .words_taken = LOG_LEVEL_PLACE},
    {.words = "Log Level",
     .field = {.u8 = &PrmRecord::log_level},
     .summary = "the same as Log Mode",
     .parse = log_level,
     .print = printed_by_another_row,
     .words_taken = LOG_LEVEL_PLACE},
    {.words = "Path Misc",
     .form = ValueForm::Text,
     .field = {.u16 = &PrmRecord::misc_path},
     .summary = "the directory of display and help files",
     .text = TextForm::Dir,
     .offer_creation = true},
    {.words = "Path Language",
     .form = ValueForm::Text,
     .field = {.u16 = &PrmRecord::lang_path},
     .summary = "the directory of the language files",
     .text = TextForm::Dir,
     .offer_creation = true},
    {.words = "Path Temp",
     .form = ValueForm::Text,
     .field = {.u16 = &PrmRecord::temp_path},
     .summary = "the board's temporary directory; $TEMP$.$$$ is made in it",
     .text = TextForm::Dir,
     .parse = path_temp},
    {.words = "Path Ipc",
     .form = ValueForm::Text,
     .field = {.u16 = &PrmRecord::ipc_path},
     .summary = "the board's inter-process directory",
     .text = TextForm::Dir,
     .offer_creation = true},
    {.words = "Path Outbound",
     .form = ValueForm::Text,
     .field = {.u16 = &PrmRecord::outbound_path},
     .summary = "the mailer's outbound directory (not created)",
     .text = TextForm::Dir},
    {.words = "Log File",
     .form = ValueForm::Text,
     .field = {.u16 = &PrmRecord::log_file},
     .summary = "the board's log file; its directory is offered for creation",
     .text = TextForm::File,
     .parse = log_file},
    {.words = "Uses Password",
     .form = ValueForm::Text,
     .field = {.u16 = &PrmRecord::password_file},
     .summary = "the password file, qualified; it must exist",
     .text = TextForm::Qualified,
     .parse = uses_password},
    {.words = "File Password",
     .form = ValueForm::Text,
     .field = {.u16 = &PrmRecord::password_file},
     .summary = "the same as Uses Password, with no check that it exists",
     .text = TextForm::Qualified,
     .parse = file_password,
     .print = printed_by_another_row},
    {.words = "Uses",
     .summary = "a kind of file other than Password: reported, its file still looked for",
     .parse = uses_other_kind,
     .print = printed_by_another_row},
    {.words = "File",
     .summary = "a kind of file other than Password: reported",
     .parse = file_other_kind,
     .print = printed_by_another_row},
    {.words = "Snoop",
     .form = ValueForm::Flag,
     .field = {.u16 = &PrmRecord::flags},
     .summary = "turns the snoop option on",
     .bit = FLAG_SNOOP},
    {.words = "Reboot",
     .form = ValueForm::Flag,
     .field = {.u16 = &PrmRecord::flags},
     .summary = "turns the reboot option on",
     .bit = FLAG_REBOOT},
    {.words = "Dos Close",
     .form = ValueForm::Flag,
     .field = {.u16 = &PrmRecord::flags},
     .summary = "turns the dos close option on",
     .bit = FLAG_DOS_CLOSE},
    {.words = "No",
     .form = ValueForm::Flag,
     .field = {.u16 = &PrmRecord::flags2},
     .summary = "any line whose first word is No turns its option on; the rest is not read",
     .bit = FLAG2_NO},
    {.words = "App", .form = ValueForm::Ignored, .summary = "a line for another program"},
    {.words = "Application", .form = ValueForm::Ignored, .summary = "a line for another program"},
};

}  // namespace

std::span<const PrmStatement> system_statements() {
  return SYSTEM_STATEMENTS;
}

void parse_system_section(RunState& state, ControlFile& file, std::string_view) {
  statement_loop(state, file, [&](std::string& line, std::string_view) {
    return run_statement_rows(SYSTEM_STATEMENTS, state, line);
  });
}
