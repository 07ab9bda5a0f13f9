// The one loop over the input: a control file read whole, the statements outside sections
// handled, each section handed to its parser.
#include "run/control_file_dispatch.h"

#include <utility>

#include "core/control_file_charset.h"
#include "core/control_file_reader.h"
#include "core/notes.h"
#include "core/run_state.h"
#include "core/section_parsers.h"
#include "core/text_ops.h"
#include "host/files.h"
#include "opus/opus_state.h"

namespace {

using SectionParser = void (*)(RunState&, ControlFile&, std::string_view);
using SeenFlag = bool SectionsSeen::*;

enum class SectionName { fixed, word_2, rest_from_word_2 };

struct SectionKeyword {
  std::string_view keyword;
  SectionParser parser;
  ProgressKind kind;
  std::string_view progress_text;  // for fixed names
  SectionName name;
  SeenFlag seen;  // null when the section sets no flag
};

constexpr SectionKeyword SECTION_KEYWORDS[] = {
    {"system", parse_system_section, ProgressKind::section, "System", SectionName::fixed,
     &SectionsSeen::seen_system},
    {"equipment", parse_equipment_section, ProgressKind::section, "Equipment", SectionName::fixed,
     &SectionsSeen::seen_equipment},
    {"matrix", parse_matrix_section, ProgressKind::section, "Matrix", SectionName::fixed,
     &SectionsSeen::seen_matrix},
    {"colour", parse_colours_section, ProgressKind::section, "Colours", SectionName::fixed,
     &SectionsSeen::seen_colours},
    {"color", parse_colours_section, ProgressKind::section, "Colours", SectionName::fixed,
     &SectionsSeen::seen_colours},
    {"colours", parse_colours_section, ProgressKind::section, "Colours", SectionName::fixed,
     &SectionsSeen::seen_colours},
    {"colors", parse_colours_section, ProgressKind::section, "Colours", SectionName::fixed,
     &SectionsSeen::seen_colours},
    {"session", parse_session_section, ProgressKind::section, "Session", SectionName::fixed,
     &SectionsSeen::seen_session},
    {"language", parse_language_section, ProgressKind::section, "Language", SectionName::fixed,
     &SectionsSeen::seen_language},
    {"reader", parse_reader_section, ProgressKind::section, "Reader", SectionName::fixed, nullptr},
    {"area", parse_area_section, ProgressKind::area, "", SectionName::word_2, nullptr},
    {"protocol", parse_protocol_section, ProgressKind::section, "", SectionName::rest_from_word_2,
     nullptr},
    {"menu", parse_menu_section, ProgressKind::menu, "", SectionName::rest_from_word_2, nullptr},
};

const char* progress_format(ProgressKind kind) {
  switch (kind) {
    case ProgressKind::area: return PROGRESS_AREA_FORMAT;
    case ProgressKind::menu: return PROGRESS_MENU_FORMAT;
    default: return PROGRESS_SECTION_FORMAT;
  }
}

void run_section(RunState& state, ControlFile& file, const SectionKeyword& s,
                 std::string_view line) {
  std::string name;
  switch (s.name) {
    case SectionName::fixed: break;
    case SectionName::word_2: name = nth_word(line, 2); break;
    case SectionName::rest_from_word_2: name = rest_from_word(line, 2); break;
  }
  std::string_view shown = s.name == SectionName::fixed ? s.progress_text : name;
  progress_line(state.progress, state.console, s.kind, progress_format(s.kind), shown);
  state.diagnostics.section = s.keyword;
  s.parser(state, file, name);
  state.diagnostics.section = {};
  if (s.seen != nullptr) state.seen.*s.seen = true;
}

// "section" ... "end": skipped unread; comments are not removed inside.
void skip_block(RunState& state, ControlFile& file) {
  ++state.ctl_line_number;
  std::string line;
  while (file.read_line(line)) {
    ++state.ctl_line_number;
    if (same_word(nth_word(line, 1), "end")) return;
  }
}

void include_file(RunState& state, std::string_view line) {
  ++state.ctl_line_number;
  uint16_t saved_number = state.ctl_line_number;
  std::string saved_name = state.ctl_file_name;
  bool saved_echo = state.console.echo_utf8;
  state.progress.last_kind = ProgressKind::none;
  read_control_file(state, nth_word(line, 2));
  state.ctl_file_name = saved_name;
  state.console.echo_utf8 = saved_echo;
  state.ctl_line_number = saved_number;
}

std::string opus_prm_name(std::string_view line) {
  return std::string(rest_from_word(line, 2).substr(0, OPUS_PRM_NAME_MAX));
}

// The statements that may stand outside sections. False when the first word is none of them.
bool dispatch(RunState& state, ControlFile& file, std::string& line, std::string_view word) {
  for (const SectionKeyword& s : SECTION_KEYWORDS) {
    if (same_word(word, s.keyword)) {
      run_section(state, file, s, line);
      return true;
    }
  }
  if (same_word(word, "section")) {
    skip_block(state, file);
  } else if (same_word(word, "include")) {
    include_file(state, line);
  } else if (same_word(word, "version14")) {
    state.opus->opus14_prm_name = opus_prm_name(line);
    ++state.ctl_line_number;
  } else if (same_word(word, "version17")) {
    state.opus->opus17_prm_name = opus_prm_name(line);
    ++state.ctl_line_number;
  } else {
    return false;
  }
  return true;
}

void read_opened(RunState& state, ControlFile& file) {
  std::string line;
  while (file.read_line(line)) {
    clean_ctl_line(line);
    std::string word(nth_word(line, 1));
    if (word.empty()) {
      ++state.ctl_line_number;
      continue;
    }
    if (!dispatch(state, file, line, word)) {
      report_unknown_statement(state, line_number(state), word);
      ++state.ctl_line_number;
    }
    print_waiting_notes(state);
  }
}

// Characters a file names one by one before the rest are only counted: a file in a script
// the board cannot show would otherwise bury the run in notes.
constexpr size_t UNSTORABLE_NOTES_MAX = 10;

// Notes for the characters a file could not keep, before its first line is compiled.
void note_unstorable(RunState& state, const std::vector<UnstorableChar>& lost) {
  for (size_t i = 0; i < lost.size() && i < UNSTORABLE_NOTES_MAX; ++i) {
    const UnstorableChar& u = lost[i];
    std::string where = cformat("%s line %d: ", state.ctl_file_name.c_str(), u.line);
    std::string what = u.byte ? cformat("byte 0x%02X is not UTF-8", unsigned(*u.byte))
                              : cformat("U+%04X has no place in code page 437", unsigned(u.c));
    note_once(state, "charset " + where + what, where + what + "; stored as \"?\"");
  }
  if (lost.size() > UNSTORABLE_NOTES_MAX) {
    std::string text = cformat("%s: %zu more characters stored as \"?\"",
                               state.ctl_file_name.c_str(), lost.size() - UNSTORABLE_NOTES_MAX);
    note_once(state, "charset " + text, text);
  }
}

// Keeps a file on the diagnostics' list while it is read, also when a fatal error unwinds.
struct OpenFileEntry {
  Diagnostics& diagnostics;
  OpenFileEntry(Diagnostics& d, OpenControlFile file) : diagnostics(d) {
    diagnostics.open_files.push_back(std::move(file));
  }
  ~OpenFileEntry() { diagnostics.open_files.pop_back(); }
  OpenFileEntry(const OpenFileEntry&) = delete;
  OpenFileEntry& operator=(const OpenFileEntry&) = delete;
};

// `host_name`: the name came from the command line, in the host's encoding, not from a
// control file.
void read_named(RunState& state, std::string_view shown_name, const host::HostPath& path,
                bool host_name) {
  state.ctl_line_number = 1;
  state.ctl_file_name = proper_cased(shown_name);
  state.console.print(cformat("\nParsing `%s':", state.ctl_file_name.c_str()));
  std::optional<std::string> text;
  if (state.ctl_files_open < CTL_FILES_OPEN_MAX) text = host::read_text_file(path);
  if (!text) {
    fatal(state, cformat("  \aFatal error opening `%s' for read!\n", state.ctl_file_name.c_str()));
  }
  print_waiting_notes(state);
  BoardText board = to_board_text(std::move(*text), state.ctl_charset);
  // From here on the console shows this file's texts as it has them, up to the end of the
  // file (of the run, for the main file).
  state.console.echo_utf8 = board.from_utf8;
  // The name is echoed with the file's texts: in code page 437, as an include gives it.
  if (host_name && board.from_utf8)
    state.ctl_file_name = to_board_text(state.ctl_file_name, CtlCharset::auto_detect).text;
  note_unstorable(state, board.unstorable);
  ControlFile file{std::move(board.text), 0};
  // The file is the innermost one until it is read, or a fatal error unwinds past it.
  struct Innermost {
    RunState& state;
    const ControlFile* outer;
    ~Innermost() { state.ctl_file = outer; }
  } innermost{state, std::exchange(state.ctl_file, &file)};
  ++state.ctl_files_open;
  OpenFileEntry entry(state.diagnostics, {path.path, &file});
  read_opened(state, file);
  --state.ctl_files_open;
}

}  // namespace

void read_control_file(RunState& state, std::string_view dos_name) {
  read_named(state, dos_name, host::resolve_dos_path(dos_name), false);
}

void read_main_control_file(RunState& state, std::string_view host_name) {
  read_named(state, host_name, host::resolve_host_path(host_name), true);
}
