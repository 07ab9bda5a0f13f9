// The one loop over the input: a control file read whole, the statements outside sections
// handled, each section handed to its parser.
#include "run/control_file_dispatch.h"

#include <algorithm>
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

const char* progress_format(ProgressKind kind) {
  switch (kind) {
    case ProgressKind::area: return PROGRESS_AREA_FORMAT;
    case ProgressKind::menu: return PROGRESS_MENU_FORMAT;
    default: return PROGRESS_SECTION_FORMAT;
  }
}

void run_section(RunState& state, ControlFile& file, const SectionOpener& s,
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
    if (same_word(nth_word(line, 1), END_WORD)) return;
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

std::string opus_prm_name(const RunState& state, std::string_view line) {
  note_cut_text(state, "the name of '" + std::string(nth_word(line, 1)) + "'",
                rest_from_word(line, 2), OPUS_PRM_NAME_MAX);
  return std::string(rest_from_word(line, 2).substr(0, OPUS_PRM_NAME_MAX));
}

// The statements that may stand outside sections. False when the first word is none of them.
bool dispatch(RunState& state, ControlFile& file, std::string& line, std::string_view word) {
  for (const SectionOpener& s : section_openers()) {
    if (same_word(word, s.keyword)) {
      run_section(state, file, s, line);
      return true;
    }
  }
  const OutsideWord* outside = nullptr;
  for (const OutsideWord& o : OUTSIDE_STATEMENTS)
    if (same_word(word, o.word)) outside = &o;
  if (outside == nullptr) return false;
  switch (outside->statement) {
    case OutsideStatement::section:
      skip_block(state, file);
      break;
    case OutsideStatement::include:
      include_file(state, line);
      break;
    case OutsideStatement::version14:
      state.opus->opus14_prm_name = opus_prm_name(state, line);
      ++state.ctl_line_number;
      break;
    case OutsideStatement::version17:
      state.opus->opus17_prm_name = opus_prm_name(state, line);
      ++state.ctl_line_number;
      break;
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

// Notes for what the reader does not read as a file looks to mean: a NUL, which ends its line,
// and carriage returns that end no line.
void note_line_ends(RunState& state, const host::ControlText& read, const std::string& text,
                    const host::HostPath& path) {
  const char* name = state.ctl_file_name.c_str();
  if (read.lone_cr_line != 0)
    note_once(state, "lone cr " + path.path,
              cformat("%s line %d: a carriage return without a line feed ends no line; the "
                      "lines it seems to end are read as one",
                      name, read.lone_cr_line));
  size_t nul = text.find('\0');
  if (nul != std::string::npos) {
    int line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + nul, '\n'));
    note_once(state, "nul " + path.path,
              cformat("%s line %d: a NUL byte ends the line there; what follows it on that line "
                      "is not read",
                      name, line));
  }
}

// Why `path` could not be opened when as many control files are open as may be: the includes
// that go round in a circle, when they do, else the depth. Told after the fatal message.
void note_include_limit(RunState& state, const host::HostPath& path) {
  std::vector<std::pair<std::string, host::HostPath>> chain;
  for (const OpenControlFile& f : state.diagnostics.open_files)
    chain.push_back({f.name, host::HostPath{f.host_path}});
  chain.push_back({state.ctl_file_name, path});
  const std::string limit = cformat(
      "kelp stops when %zu control files are open at once (the main file and %zu includes "
      "inside one another)",
      CTL_FILES_OPEN_MAX, CTL_FILES_OPEN_MAX - 1);
  for (size_t j = 1; j < chain.size(); ++j) {
    for (size_t i = 0; i < j; ++i) {
      if (!host::same_file(chain[i].second, chain[j].second)) continue;
      std::string names;
      for (size_t k = i; k <= j; ++k) names += (k == i ? "`" : " -> `") + chain[k].first + "'";
      note_after_line(state, "include cycle",
                      "the control files include each other in a circle: " + names + "; " +
                          limit + '.');
      return;
    }
  }
  note_after_line(state, "include depth", limit + ", as DOS gives a program no more handles.");
}

// `host_name`: the name came from the command line, in the host's encoding, not from a
// control file.
void read_named(RunState& state, std::string_view shown_name, const host::HostPath& path,
                bool host_name) {
  state.ctl_line_number = 1;
  state.ctl_file_name = proper_cased(shown_name);
  state.console.print(cformat("\nParsing `%s':", state.ctl_file_name.c_str()));
  std::optional<host::ControlText> read;
  if (state.ctl_files_open < CTL_FILES_OPEN_MAX)
    read = host::read_control_text(path);
  else
    note_include_limit(state, path);
  if (!read) {
    fatal(state, cformat("  \aFatal error opening `%s' for read!\n", state.ctl_file_name.c_str()));
  }
  print_waiting_notes(state);
  BoardText board = to_board_text(std::move(read->text), state.ctl_charset);
  // From here on the console shows this file's texts as it has them, up to the end of the
  // file (of the run, for the main file).
  state.console.echo_utf8 = board.from_utf8;
  // The name is echoed with the file's texts: in code page 437, as an include gives it.
  if (host_name && board.from_utf8)
    state.ctl_file_name = to_board_text(state.ctl_file_name, CtlCharset::auto_detect).text;
  note_unstorable(state, board.unstorable);
  note_line_ends(state, *read, board.text, path);
  ControlFile file{std::move(board.text), 0};
  // The file is the innermost one until it is read, or a fatal error unwinds past it.
  struct Innermost {
    RunState& state;
    const ControlFile* outer;
    ~Innermost() { state.ctl_file = outer; }
  } innermost{state, std::exchange(state.ctl_file, &file)};
  ++state.ctl_files_open;
  OpenFileEntry entry(state.diagnostics, {path.path, &file, state.ctl_file_name});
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
