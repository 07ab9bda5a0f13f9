#pragma once
// The control-file reader's common part: an open control file and its lines, the word
// primitives every section parser uses, and the common statement loop. The one loop over the
// input and the dispatch of the statements outside sections are the run's
// (run/control_file_dispatch.h).
#include <functional>
#include <string>
#include <string_view>

struct RunState;

inline constexpr std::string_view WORD_DELIMITERS = " \t\n";
// A control-file line holds at most this many characters; a longer one is several lines.
constexpr size_t CTL_LINE_MAX = 254;
// Control files open at once: the main file and the includes it is inside. Each stays open
// while the files it includes are read, and DOS gives a program 20 handles, 5 of them taken by
// the standard devices; past that the next include cannot be opened. This also ends a file
// that includes itself.
constexpr size_t CTL_FILES_OPEN_MAX = 15;

// An open control file: its text as DOS text mode reads it, and the position of the next line.
struct ControlFile {
  std::string text;
  size_t pos = 0;
  // The lines read so far: the number of the line last read.
  int lines_read = 0;
  // Where the last line read begins, and its line in the file as an editor counts lines (a
  // line longer than CTL_LINE_MAX is one line here, several for the reader).
  size_t line_start = 0;
  int file_line = 0;

  // The next line: up to and including its newline, at most CTL_LINE_MAX characters. False at
  // the end of the file.
  bool read_line(std::string& line);
};

// Removes a comment and the trailing newline, in place.
void clean_ctl_line(std::string& line);
// The n-th word (from 1); empty when the line has fewer words.
std::string_view nth_word(std::string_view line, int n,
                          std::string_view delimiters = WORD_DELIMITERS);
// The line from the first character of its n-th word to its end; empty when it has fewer.
std::string_view rest_from_word(std::string_view line, int n,
                                std::string_view delimiters = WORD_DELIMITERS);

void report_unknown_statement(RunState& state, int line_number, std::string_view word);

// Handles one statement of a section: the cleaned line and its first word. Returns false when
// no keyword of the section matches the first word.
// The word that closes a section, a definition and a skipped block.
inline constexpr std::string_view END_WORD = "end";

using StatementHandler = std::function<bool(std::string& line, std::string_view first_word)>;

// The loop every section parser runs: counts its lines, skips blanks and comments, stops
// after "end" or at the end of the file, and reports first words the handler does not know.
void statement_loop(RunState& state, ControlFile& file, const StatementHandler& handle);
