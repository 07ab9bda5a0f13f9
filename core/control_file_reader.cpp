// An open control file and its lines, the word primitives of the section parsers, and the
// common statement loop.
#include "core/control_file_reader.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "core/ascii.h"
#include "core/notes.h"
#include "core/run_state.h"
#include "core/text_ops.h"
#include "host/failures.h"

namespace {

bool is_punctuation(unsigned char c) {
  return (c >= 33 && c <= 47) || (c >= 58 && c <= 64) || (c >= 91 && c <= 96) ||
         (c >= 123 && c <= 126);
}

}  // namespace

bool ControlFile::read_line(std::string& line) {
  // A file call that failed on an earlier line was reported there, or needed no report.
  host::forget_failure();
  if (pos >= text.size()) return false;
  if (pos == 0 || text[pos - 1] == '\n') ++file_line;
  line_start = pos;
  // The end of this piece lies within its next CTL_LINE_MAX characters, so only those are
  // searched: a very long physical line costs its length once, not once per piece.
  size_t limit = std::min(text.size(), pos + CTL_LINE_MAX);
  const char* begin = text.data() + pos;
  const void* newline = std::memchr(begin, '\n', limit - pos);
  size_t stop = newline ? static_cast<size_t>(static_cast<const char*>(newline) - text.data()) + 1
                        : limit;
  line.assign(text, pos, stop - pos);
  pos = stop;
  ++lines_read;
  // A NUL byte ends the line's text, as it does in a C line buffer.
  size_t nul = line.find('\0');
  if (nul != std::string::npos) line.resize(nul);
  return true;
}

void clean_ctl_line(std::string& line) {
  for (size_t i = 0; i < line.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(line[i]);
    if (is_ascii_letter(static_cast<char>(c))) break;
    if (is_punctuation(c)) {
      line.resize(i);
      break;
    }
  }
  if (!line.empty() && line.back() == '\n') line.pop_back();
}

namespace {

// Which bytes a scan of words takes for delimiters: the usual ones (blank, tab and newline)
// from a table made once, any others from one made for the scan.
using DelimiterTable = std::array<bool, 256>;

constexpr DelimiterTable table_of(std::string_view delimiters) {
  DelimiterTable table{};
  for (char c : delimiters) table[static_cast<unsigned char>(c)] = true;
  return table;
}

constexpr DelimiterTable WORD_DELIMITER_TABLE = table_of(WORD_DELIMITERS);

const DelimiterTable& delimiter_table(std::string_view delimiters, DelimiterTable& scratch) {
  if (delimiters == WORD_DELIMITERS) return WORD_DELIMITER_TABLE;
  scratch = table_of(delimiters);
  return scratch;
}

// The first position from `pos` whose character is (or is not) a delimiter; the line's size
// when there is none.
size_t find_delimiter(std::string_view line, size_t pos, const DelimiterTable& delimiter,
                      bool is_delimiter) {
  while (pos < line.size() && delimiter[static_cast<unsigned char>(line[pos])] != is_delimiter)
    ++pos;
  return pos;
}

// Where word n (from 1) of the line begins; the line's size when it has fewer words.
size_t word_start(std::string_view line, int n, const DelimiterTable& delimiter) {
  size_t pos = 0;
  for (int i = 1;; ++i) {
    pos = find_delimiter(line, pos, delimiter, false);
    if (pos == line.size() || i == n) return pos;
    pos = find_delimiter(line, pos, delimiter, true);
    if (pos == line.size()) return pos;
  }
}

}  // namespace

std::string_view nth_word(std::string_view line, int n, std::string_view delimiters) {
  if (n < 1) return {};
  DelimiterTable scratch;
  const DelimiterTable& delimiter = delimiter_table(delimiters, scratch);
  size_t start = word_start(line, n, delimiter);
  return line.substr(start, find_delimiter(line, start, delimiter, true) - start);
}

std::string_view rest_from_word(std::string_view line, int n, std::string_view delimiters) {
  if (n < 1) return {};
  DelimiterTable scratch;
  size_t start = word_start(line, n, delimiter_table(delimiters, scratch));
  return start == line.size() ? std::string_view() : line.substr(start);
}

void report_unknown_statement(RunState& state, int line, std::string_view word) {
  warn(state,
       cformat("\n\aUnknown statement in line %d of `%s':  `%s'?\n", line,
               state.ctl_file_name.c_str(), std::string(word).c_str()),
       unknown_word_text(state, word));
}

void statement_loop(RunState& state, ControlFile& file, const StatementHandler& handle) {
  std::string line;
  for (;;) {
    ++state.ctl_line_number;
    if (!file.read_line(line)) {
      ++state.ctl_line_number;
      return;
    }
    clean_ctl_line(line);
    std::string word(nth_word(line, 1));
    if (word.empty()) continue;
    if (same_word(word, END_WORD)) {
      ++state.ctl_line_number;
      return;
    }
    if (!handle(line, word)) report_unknown_statement(state, line_number(state), word);
    print_waiting_notes(state);
  }
}
