// The compiler-style copies of warnings and errors on standard error (--diagnostics), with
// the file, line and "did you mean" words they name.
#include "core/diagnostics.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <regex>
#include <tuple>

#include "core/ascii.h"
#include "core/control_file_reader.h"
#include "core/control_language.h"
#include "core/run_state.h"
#include "core/text_ops.h"
#include "formats/colour_table.h"

namespace {

void write_stderr(std::string_view text) {
  flush_standard_output();  // so that the two streams keep their order when they share a file
  while (!text.empty()) {
    ssize_t n = ::write(STDERR_FILENO, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    text.remove_prefix(static_cast<size_t>(n));
  }
}

// The last line the reader took from the file, cleaned as the parsers see it.
std::string last_line(const ControlFile& file) {
  std::string line = file.text.substr(file.line_start, file.pos - file.line_start);
  // Without a NUL, find gives npos and min keeps the whole length; otherwise the line ends before
  // the first NUL.
  line.resize(std::min(line.size(), line.find('\0')));
  clean_ctl_line(line);
  return line;
}

// Edits (insertions, deletions, substitutions, swaps of neighbours) between two words,
// ignoring letter case; any figure above `limit` comes back as limit + 1. Three rows of the
// table are enough, and a word whose length alone is further off than the limit costs nothing:
// an unknown word is held against every word of its group.
size_t edit_distance(std::string_view a, std::string_view b, size_t limit) {
  size_t longer = std::max(a.size(), b.size()), shorter = std::min(a.size(), b.size());
  // Each letter of difference in length costs at least one insertion or deletion.
  if (longer - shorter > limit) return limit + 1;
  // The words of the language are short: their rows fit on the stack.
  constexpr size_t ROWS_ON_STACK = 3 * 64;
  size_t on_stack[ROWS_ON_STACK];
  std::vector<size_t> on_heap;
  // A word b of 63 letters needs 3 * 64 = 192 figures and just fits on the stack; 64 letters need
  // 195 and go to the heap.
  if (3 * (b.size() + 1) > ROWS_ON_STACK) on_heap.resize(3 * (b.size() + 1));
  size_t* before = on_heap.empty() ? on_stack : on_heap.data();  // row i - 2
  size_t* above = before + b.size() + 1;    // row i - 1
  size_t* row = above + b.size() + 1;       // row i
  // Row 0: an empty start of a becomes j letters of b by j insertions.
  for (size_t j = 0; j <= b.size(); ++j) above[j] = j;
  size_t lowest_above = 0;
  for (size_t i = 1; i <= a.size(); ++i) {
    row[0] = i;
    size_t lowest = row[0];
    for (size_t j = 1; j <= b.size(); ++j) {
      size_t cost = ascii_lower(a[i - 1]) == ascii_lower(b[j - 1]) ? 0 : 1;
      row[j] = std::min(std::min(above[j], row[j - 1]) + 1, above[j - 1] + cost);
      // A swap of neighbours: for "form" and "from", i = 3 and j = 3 give before[1] + 1 = 1. The
      // test i > 1 also keeps the first pass from reading `before`, which is not filled yet.
      if (i > 1 && j > 1 && ascii_lower(a[i - 1]) == ascii_lower(b[j - 2]) &&
          ascii_lower(a[i - 2]) == ascii_lower(b[j - 1]))
        row[j] = std::min(row[j], before[j - 2] + 1);
      lowest = std::min(lowest, row[j]);
    }
    // Every later figure is at least the lowest of this row and the one above it.
    if (lowest > limit && lowest_above > limit) return limit + 1;
    lowest_above = lowest;
    // Rotates the rows so that the oldest one is overwritten next. The tuple on the right holds
    // copies of the pointers, so none is lost during the assignment.
    std::tie(before, above, row) = std::tuple(above, row, before);
  }
  // The rotation has left the last finished row in `above`; for an empty a it is still row 0.
  return std::min(above[b.size()], limit + 1);
}

// "WARN" turns the whole suggestion into capitals, "Warn" only its first letter. A single capital
// letter counts as the second case.
std::string in_letter_case_of(std::string_view word, std::string_view suggestion) {
  std::string out(suggestion);
  bool all_upper = word.size() > 1 && std::none_of(word.begin(), word.end(),
                                                   [](char c) { return c >= 'a' && c <= 'z'; });
  if (all_upper) {
    for (char& c : out) c = ascii_upper(c);
  } else if (!word.empty() && word[0] >= 'A' && word[0] <= 'Z' && !out.empty()) {
    out[0] = ascii_upper(out[0]);
  }
  return out;
}

std::string quoted(std::string_view word) {
  return "'" + std::string(word) + "'";
}

std::string with_suggestions(std::string text, std::string_view word,
                             std::span<const std::string_view> candidates) {
  std::string hint = did_you_mean(word, candidates);
  return hint.empty() ? text : text + "; " + hint;
}

bool is_section_opener(std::string_view word) {
  return group_opened_by(word) != nullptr || same_word(word, "section");
}

}  // namespace

Diagnostics::Diagnostics() : write(write_stderr) {}

// Unset, empty and "0" mean off; every other value, even "no", means on.
bool diagnostics_requested_by_environment() {
  const char* value = std::getenv("KELP_DIAGNOSTICS");
  return value != nullptr && *value != '\0' && std::string_view(value) != "0";
}

std::string plain_text(std::string_view console_message) {
  std::string text;
  for (char c : console_message) {
    if (c == '\a' || c == '\b') continue;
    bool blank = c == '\n' || c == '\r' || c == '\t' || c == ' ';
    if (blank) {
      if (!text.empty() && text.back() != ' ') text.push_back(' ');
    } else {
      text.push_back(c);
    }
  }
  static const std::regex place(
      "(,| (on|in)) line [0-9]+ of (the )?(CTL file|\\.CTL file|control file|`[^']*')");
  text = std::regex_replace(text, place, "");
  while (!text.empty() && text.back() == ' ') text.pop_back();
  for (std::string_view prefix : {"Warning! ", "Error! "}) {
    if (text.starts_with(prefix) && text.size() > prefix.size()) {
      text.erase(0, prefix.size());
      break;
    }
  }
  return text;
}

DiagnosticsAtStatement::DiagnosticsAtStatement(Diagnostics& d, std::string host_path, int line)
    : d_(d), path_(std::move(d.statement_path)), line_(d.statement_line) {
  if (line > 0) {
    d.statement_path = std::move(host_path);
    d.statement_line = line;
  } else {
    d.statement_path = path_;
  }
}

DiagnosticsAtStatement::~DiagnosticsAtStatement() {
  d_.statement_path = std::move(path_);
  d_.statement_line = line_;
}

void note_cut_text(const RunState& state, std::string_view what, std::string_view text,
                   size_t kept) {
  if (!state.long_options.diagnostics || text.size() <= kept) return;
  report_diagnostic(state, Severity::note, {},
                    std::string(what) + " is cut to its first " + std::to_string(kept) +
                        " characters: '" + std::string(text.substr(0, kept)) + "'");
}

namespace {

const char* severity_word(Severity severity) {
  switch (severity) {
    case Severity::warning: return "warning: ";
    case Severity::error: return "error: ";
    case Severity::note: return "note: ";
  }
  return "";
}

}  // namespace

void report_diagnostic_at(const RunState& state, Severity severity, std::string_view host_path,
                          int line, std::string_view text) {
  if (!state.long_options.diagnostics) return;
  std::string out = host_path.empty()
                        ? std::string("kelp: ")
                        : std::string(host_path) + ":" + std::to_string(std::max(line, 1)) + ": ";
  out += severity_word(severity);
  // The texts are the board's, in code page 437: a file written in UTF-8 gets its own
  // characters back.
  out += state.console.echo_utf8 ? cp437_to_utf8(text) : std::string(text);
  state.diagnostics.write(out + "\n");
}

void report_diagnostic(const RunState& state, Severity severity, std::string_view console_message,
                       std::string_view text) {
  if (!state.long_options.diagnostics) return;
  const Diagnostics& d = state.diagnostics;
  std::string path;
  int line = 0;
  if (d.statement_line > 0) {
    path = d.statement_path;
    line = d.statement_line;
  } else if (!d.open_files.empty()) {
    const OpenControlFile& f = d.open_files.back();
    path = f.host_path;
    line = f.file->file_line;
  }
  std::string words = text.empty() ? plain_text(console_message) : std::string(text);
  report_diagnostic_at(state, severity, path, line, words);
  if (d.collect) d.collect({severity, path, std::max(line, 1), std::move(words)});
}

std::string did_you_mean(std::string_view word, std::span<const std::string_view> candidates) {
  constexpr size_t MAX_SUGGESTIONS = 3;
  // Longer words may differ more: one edit up to three letters, two for four to seven, three for
  // eight to eleven.
  size_t allowed = 1 + word.size() / 4;
  size_t best = allowed + 1;
  std::vector<std::string_view> closest;
  for (std::string_view c : candidates) {
    size_t d = edit_distance(word, c, allowed);
    // A distance as large as the longer word means nothing was shared: "x" and "y" differ by one
    // edit, yet neither suggests the other.
    if (d > allowed || d >= std::max(word.size(), c.size())) continue;
    // A closer candidate throws out all those kept so far, so only words at the smallest distance
    // remain, in the order of the candidates.
    if (d < best) {
      best = d;
      closest.clear();
    }
    if (d == best && std::find(closest.begin(), closest.end(), c) == closest.end())
      closest.push_back(c);
  }
  if (closest.empty()) return {};
  closest.resize(std::min(closest.size(), MAX_SUGGESTIONS));
  std::string out = "did you mean ";
  for (size_t i = 0; i < closest.size(); ++i) {
    if (i > 0) out += i + 1 == closest.size() ? " or " : ", ";
    out += quoted(in_letter_case_of(word, closest[i]));
  }
  return out + "?";
}

std::string unknown_word_text(const RunState& state, std::string_view word) {
  if (!state.long_options.diagnostics) return {};
  const Diagnostics& d = state.diagnostics;
  const LanguageGroup* group =
      d.section.empty() ? group_named("Outside sections") : group_opened_by(d.section);
  std::string where = group == nullptr || d.section.empty() ? std::string(" outside sections")
                                                            : " in the " + std::string(group->name);
  if (word.find(' ') != std::string_view::npos) {
    std::vector<std::string_view> elements;
    for (const ColourElement& e : COLOUR_ELEMENTS) elements.push_back(e.name);
    return with_suggestions("unknown screen element " + quoted(word) + where, word, elements);
  }
  std::string line =
      d.open_files.empty() ? std::string(word) : last_line(*d.open_files.back().file);
  std::string_view rest = line;
  // The statement is the first word after its prefixes.
  auto is_prefix = [&](std::string_view w) {
    return group != nullptr && std::ranges::any_of(group->prefixes, [&](std::string_view p) {
             return same_word(p, w);
           });
  };
  while (nth_word(rest, 1) != word && is_prefix(nth_word(rest, 1))) rest = rest_from_word(rest, 2);
  int position = 1;
  while (!nth_word(rest, position).empty() && nth_word(rest, position) != word) ++position;
  if (nth_word(rest, position).empty()) position = 1;
  std::string_view statement = nth_word(rest, 1);
  std::vector<std::string_view> candidates;
  if (group != nullptr) candidates = words_at(*group, statement, position, nth_word(rest, 2));
  std::string text = position == 1 ? "unknown statement " + quoted(word) + where
                                   : "unknown word " + quoted(word) + " in the " +
                                         quoted(statement) + " statement";
  // A line that opens a section, inside a section, most often means the End of the section
  // above was forgotten: the new section's lines are taken as the old one's.
  if (group != nullptr && !d.section.empty() && is_section_opener(nth_word(line, 1)))
    return text + "; is the End of the " + std::string(group->name) + " above missing?";
  return with_suggestions(text, word, candidates);
}

std::string invalid_value_text(const RunState& state, std::string_view what, std::string_view word,
                               std::string_view group_name) {
  if (!state.long_options.diagnostics) return {};
  std::string text = "invalid " + std::string(what) + " " + quoted(word);
  const LanguageGroup* group = group_named(group_name);
  if (group == nullptr) return text;
  // Value words are looked up without a statement or selector, hence the empty strings and
  // position 0.
  std::vector<std::string_view> candidates = words_at(*group, "", 0, "");
  return with_suggestions(text, word, candidates);
}
