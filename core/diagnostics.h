#pragma once
// Compiler-style messages for editors and scripts. With --diagnostics (or KELP_DIAGNOSTICS=1)
// every warning and fatal error is also written to standard error as
//     PATH:LINE: warning: TEXT      or      PATH:LINE: error: TEXT
// where PATH is the host path of the control file that holds the line and LINE its line in
// that file, the form editors' error lists read as it stands. What the console shows on
// standard output does not change.
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct RunState;
struct ControlFile;

enum class Severity { warning, error, note };

// A control file being read, the innermost last.
struct OpenControlFile {
  std::string host_path;
  const ControlFile* file;
  std::string name;  // as messages show it
};

// One diagnostic as an editor takes it: the host path of its file (empty when no control
// file is being read), its line there (from 1), its text, and the word it is about when that
// is known apart from the text.
struct DiagnosticEntry {
  Severity severity;
  std::string host_path;
  int line;
  std::string text;
  std::string word = {};
};

struct Diagnostics {
  std::function<void(std::string_view)> write;  // standard error unless a test replaces it
  // Also handed each warning and error of the line being read whole, when set (the language
  // server's compiles).
  std::function<void(const DiagnosticEntry&)> collect;
  std::vector<OpenControlFile> open_files;
  std::string_view section;  // the opener of the section being read; empty outside sections
  // Set while a check at a section's end reports on a statement earlier in it: the file and
  // line that diagnostics name instead of the line being read.
  std::string statement_path;
  int statement_line = 0;

  Diagnostics();
};

// While it lives, diagnostics name the statement at `host_path`, `line` (as an editor counts
// lines) rather than the line being read; a line of 0 changes nothing.
class DiagnosticsAtStatement {
 public:
  DiagnosticsAtStatement(Diagnostics& d, std::string host_path, int line);
  ~DiagnosticsAtStatement();
  DiagnosticsAtStatement(const DiagnosticsAtStatement&) = delete;
  DiagnosticsAtStatement& operator=(const DiagnosticsAtStatement&) = delete;

 private:
  Diagnostics& d_;
  std::string path_;
  int line_;
};

bool diagnostics_requested_by_environment();

// Writes the diagnostic of a console message, when diagnostics are on. `text` replaces the
// message's own words when it is not empty.
void report_diagnostic(const RunState& state, Severity severity, std::string_view console_message,
                       std::string_view text = {});

// Writes a diagnostic about a statement elsewhere than the line being read, when diagnostics
// are on: "PATH:LINE: note: TEXT" (the program's name when no path is known).
void report_diagnostic_at(const RunState& state, Severity severity, std::string_view host_path,
                          int line, std::string_view text);

// The console message in one line: no bell, no line breaks, no "on line N of ..." part (the
// diagnostic gives the place itself), no leading "Warning!" or "Error!" (its severity says it).
std::string plain_text(std::string_view console_message);

// The text for a word that is not valid where it stands in the current line, naming the
// closest valid words. Empty when diagnostics are off: nothing is looked up then.
std::string unknown_word_text(const RunState& state, std::string_view word);
// The text for an invalid value word of a group of values (a colour, a privilege level).
std::string invalid_value_text(const RunState& state, std::string_view what, std::string_view word,
                               std::string_view group_name);

// Under --diagnostics, a note that a text of the control file was cut to the `kept`
// characters its field holds; nothing when it fits. `what` names the text ("the menu
// option's description").
void note_cut_text(const RunState& state, std::string_view what, std::string_view text,
                   size_t kept);

// " did you mean 'a' or 'b'?" for the candidates closest to the word (none when no candidate
// is close). The suggestions take the letter case of the word's first letter.
std::string did_you_mean(std::string_view word, std::span<const std::string_view> candidates);
