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

constexpr WordValue VIDEO_MODES[] = {
    {"dos", 0}, {"fossil", 1}, {"ibm", 2}, {"fast", 3}, {"bios", 4}};
constexpr WordValue MULTITASKERS[] = {{"none", 0},      {"auto", 0xFF}, {"doubledos", 1},
                                      {"desqview", 2},  {"topview", 3}, {"multilink", 4},
                                      {"mswindows", 5}, {"pc-mos", 7}};
constexpr WordValue LOG_LEVELS[] = {{"terse", 2}, {"verbose", 4}, {"trace", 6}};
constexpr uint8_t DEFAULT_LOG_LEVEL = 2;

// The directories of "path" other than the system directory, and what is done after one is
// stored.
struct PathKind {
  std::string_view word;
  uint16_t PrmRecord::*field;
  bool offer_creation;  // a missing directory is offered for creation
  bool temp_marker;     // the empty $TEMP$.$$$ is made in it
};

constexpr PathKind PATH_KINDS[] = {
    {"misc", &PrmRecord::misc_path, true, false},
    {"language", &PrmRecord::lang_path, true, false},
    {"temp", &PrmRecord::temp_path, true, true},
    {"outbound", &PrmRecord::outbound_path, false, false},
    {"ipc", &PrmRecord::ipc_path, true, false},
};

bool is_fully_qualified(std::string_view dir) {
  return dir.size() >= 3 && dir[1] == ':' && dir[2] == '\\';
}

void path_system(RunState& state, std::string_view dir) {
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

void statement_path(RunState& state, std::string& line) {
  std::string kind(nth_word(line, 2));
  std::string dir(rest_from_word(line, 3));
  if (same_word(kind, "system")) {
    path_system(state, dir);
    return;
  }
  const PathKind* path = find_row<PathKind>(PATH_KINDS, kind);
  if (path == nullptr) {
    report_unknown_word(state, line, 2);
    return;
  }
  uint16_t& field = state.prm.*path->field;
  field = path->offer_creation ? add_dir_offering_creation(state, dir) : heap_add_dir(state, dir);
  if (path->temp_marker) {
    // The board expects this marker file in its temporary directory. --check changes nothing;
    // a marker that is there is kept as it is.
    if (!state.long_options.check) make_marker(state, heap_string(state.heap, field) + "$TEMP$.$$$");
  }
}

// "uses" / "file" <kind> <file>: only the password file is a System kind.
void password_file(RunState& state, std::string& line, bool check_exists) {
  std::string kind(nth_word(line, 2));
  std::string name(rest_from_word(line, 3));
  qualify_path(state, name);
  if (same_word(kind, "password")) {
    state.prm.password_file = heap_add_file(state, name);
  } else {
    report_unknown_word(state, line, 2);
  }
  if (check_exists) check_uses_file(state, name);
}

void statement_log(RunState& state, std::string& line) {
  std::string_view kind = nth_word(line, 2);
  if (same_word(kind, "file")) {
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
  } else if (same_word(kind, "mode") || same_word(kind, "level")) {
    std::string_view level = nth_word(line, 3);
    if (const WordValue* named = find_row<WordValue>(LOG_LEVELS, level)) {
      state.prm.log_level = static_cast<uint8_t>(named->value);
    } else if (!level.empty() && level[0] >= '0' && level[0] <= '9') {
      state.prm.log_level = low_byte(parse_number(level));
    } else {
      report_unknown_word(state, line, 3);
      state.prm.log_level = DEFAULT_LOG_LEVEL;
    }
  } else {
    report_unknown_word(state, line, 2);
  }
}

void statement_video(RunState& state, std::string& line) {
  std::string_view mode = nth_word(line, 2);
  if (same_word(mode, "ibm/snow")) {
    state.prm.video_mode = 2;
    state.prm.flags2 |= 0x0002;
  } else if (const WordValue* v = find_row<WordValue>(VIDEO_MODES, mode)) {
    state.prm.video_mode = static_cast<uint8_t>(v->value);
  } else {
    report_unknown_word(state, line, 2);
  }
}

void statement_multitasker(RunState& state, std::string& line) {
  if (const WordValue* m = find_row<WordValue>(MULTITASKERS, nth_word(line, 2))) {
    state.prm.multitasker = static_cast<uint8_t>(m->value);
  } else {
    report_unknown_word(state, line, 2);
  }
}

constexpr Keyword SYSTEM_STATEMENTS[] = {
    {"name",
     [](RunState& s, std::string& line) {
       std::string_view name = rest_from_word(line, 2);
       if (name.size() > SYSTEM_NAME_MAX) name = name.substr(0, SYSTEM_NAME_MAX + 1);
       s.prm.system_name = heap_add_text(s, name);
     }},
    {"sysop",
     [](RunState& s, std::string& line) {
       s.prm.sysop_name = heap_add_text(s, rest_from_word(line, 2));
     }},
    {"snoop", [](RunState& s, std::string&) { s.prm.flags |= 0x0004; }},
    {"video", statement_video},
    {"path", statement_path},
    {"uses", [](RunState& s, std::string& line) { password_file(s, line, true); }},
    {"file", [](RunState& s, std::string& line) { password_file(s, line, false); }},
    {"log", statement_log},
    {"task",
     [](RunState& s, std::string& line) {
       s.prm.task_number = low_byte(parse_number(rest_from_word(line, 2)));
     }},
    {"multitasker", statement_multitasker},
    {"reboot", [](RunState& s, std::string&) { s.prm.flags |= 0x0002; }},
    {"dos",
     [](RunState& s, std::string& line) {
       set_bit_if_word(s, line, 2, "close", &PrmRecord::flags, 0x0010);
     }},
    {"no", [](RunState& s, std::string&) { s.prm.flags2 |= 0x0010; }},
    {"app", [](RunState&, std::string&) {}},
    {"application", [](RunState&, std::string&) {}},
};

}  // namespace

void parse_system_section(RunState& state, ControlFile& file, std::string_view) {
  statement_loop(state, file, [&](std::string& line, std::string_view word) {
    return run_keyword(SYSTEM_STATEMENTS, state, line, word);
  });
}
