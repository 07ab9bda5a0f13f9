#pragma once
// A section's statements as rows of a table: the words of each statement, the field of the
// section's record it sets, the form of its value and a one-line summary. A section's parser
// is the generic loop over its rows; kelpdump --ctl writes each statement back from its row,
// the word lists of the control language are drawn from the rows, and so are the fuzzer's
// dictionary and the round-trip tests' generated boards. A statement whose value fits no form
// has a hand-written parse (and print) function beside its row.
//
// A row is a StatementRow<Record, Context, Out>: the generic forms store into a Record (the
// parameter record, a protocol's record, the colour table) and print from it; a hand-written
// parse gets the Context its section keeps (the run's state, an area being defined), a
// hand-written print the Out its section's inverse writes to.
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/ascii.h"
#include "formats/prm_record.h"
#include "core/record_fields.h"
#include "formats/record_layout.h"

struct RunState;

// How a statement stores its text, which also decides what kelpdump can give back.
enum class TextForm {
  Rest,        // the rest of the line, trailing blanks dropped (a heap text)
  RestBlanks,  // the rest of the line as it stands (a record text field)
  Word,        // one word
  UpperWord,   // one word, upper-cased by the statement
  File,        // rest of the line, a relative name put under the system directory
  FileWord,    // the same, one word
  Qualified,   // rest of the line, qualified with the system directory and its drive
  QualifiedWord,
  Dir,  // a directory: backslash added, qualified, proper-cased
  DirWord,
  RecordDir,  // a directory of an area record: backslash added, qualified
  ProperCased,  // rest of the line, put in proper case when its definition ends
  Unquoted,     // the rest of the line, its double quotes removed (remove_quotes)
};

enum class ValueForm : uint8_t {
  Flag,     // no value: sets `bit` of the flag word and clears `clear`
  Number,   // a decimal number, as atoi reads it; a byte field keeps its low 8 bits
  Priv,     // a privilege level by name
  Choice,   // one word of `choices`
  Text,     // a text: of the parameter heap (a heap offset field) or of a fixed-width field
  Colour,   // a text attribute by colour words: "Yellow on Blue Blink"
  Ignored,  // accepted and passed over
  Special,  // a value of its own: the row's parse and print functions read and write it
};

using PrmField = RecordField<PrmRecord>;

class StatementOut;
class PrmStatementOut;

// Words a hand-written parse takes at one place of the line, for the word lists: word
// `position` (0: the value's place; ANY_WORD_PLACE: any word after the first, a list of them).
constexpr int ANY_WORD_PLACE = -1;
struct WordPlace {
  int position;
  std::span<const std::string_view> words;
};

template <class Record, class Context, class Out = StatementOut>
struct StatementRow {
  using RecordType = Record;
  using ContextType = Context;
  using OutType = Out;

  // As the reference writes the statement; its value, if any, follows the last word.
  std::string_view words;
  ValueForm form = ValueForm::Special;
  RecordField<Record> field = {};
  std::string_view summary = {};
  // The last `fillers` of the words are not looked at ("After Edit Exit": "Exit").
  int fillers = 0;
  uint16_t bit = 0;                        // Flag
  uint16_t clear = 0;                      // Flag: the bits the statement clears
  std::span<const ValueName> choices = {};  // Choice
  TextForm text = TextForm::Rest;           // Text
  size_t cut = 0;                           // Text: at most this many characters are kept
  bool offer_creation = false;              // Text, a directory: a missing one is offered
  bool rest = false;                        // Priv: the rest of the line is the level's text
  // A hand-written parse of the cleaned line; the generic one of the form otherwise.
  void (*parse)(Context& context, std::string& line) = nullptr;
  // A hand-written inverse; the generic one of the form otherwise.
  void (*print)(Out& out) = nullptr;
  // Words a hand-written parse takes, for the word lists.
  std::span<const WordPlace> words_taken = {};
  // The text the parameter file writer stores when no statement set the field.
  std::string_view writer_default = {};
};

// The rows of the sections that set the parameter record.
using PrmStatement = StatementRow<PrmRecord, RunState, PrmStatementOut>;

// What a row's inverse writes to: kelpdump's control-file writer. `field` names the field in
// a kept comment.
class StatementOut {
 public:
  // "<prefix> <n><suffix>" when the value is not the default.
  virtual void number(std::string_view field, long value, long default_value,
                      std::string_view prefix, std::string_view suffix = "") = 0;
  // "<prefix> <level name>" when the level is not the default.
  virtual void priv(std::string_view field, int16_t value, int16_t default_value,
                    std::string_view prefix) = 0;
  // "<prefix> <word>" by the table of words, when the value is not the default.
  virtual void choice(std::string_view field, uint32_t value, uint32_t default_value,
                      std::span<const ValueName> words, std::string_view prefix) = 0;
  // "<words>" when the bit is set in the field.
  virtual void bit(uint16_t value, uint16_t mask, std::string_view words) = 0;
  // "<prefix> <text>" for a fixed-width text of a record that is not empty, in the form its
  // statement reads it.
  virtual void text(std::string_view field, std::string_view value, std::string_view prefix,
                    TextForm form) = 0;
  virtual void statement(std::string_view field, std::string_view words) = 0;
  // A value no statement gives, kept as a comment.
  virtual void keep(std::string_view field, std::string_view value, std::string_view why) = 0;
  virtual std::string quoted(std::string_view text) const = 0;
  virtual std::optional<std::string> priv_words(int16_t level) const = 0;

 protected:
  ~StatementOut() = default;
};

// The same for the parameter record, whose texts are in the heap behind it.
class PrmStatementOut : public StatementOut {
 public:
  virtual const PrmRecord& prm() const = 0;
  virtual const PrmRecord& defaults() const = 0;
  virtual std::optional<std::string> heap_text(uint16_t offset) const = 0;
  // "<prefix> <text>" for a heap field that is set.
  virtual void heap(std::string_view field, uint16_t offset, std::string_view prefix,
                    TextForm form) = 0;
  // The same, written where it stands among the statements: one whose place counts (a
  // language's number).
  virtual void numbered_heap(std::string_view field, uint16_t offset, std::string_view prefix,
                             TextForm form) = 0;
  // A statement that stores a heap text, its words as given.
  virtual void heap_statement(std::string_view field, std::string_view words,
                              uint16_t offset) = 0;
  // Whether the field holds the text the parameter file writer stored, not a statement's.
  virtual bool stored_by_writer(const PrmStatement& row) const = 0;
  // How many privilege classes "Define" statements must take into use.
  virtual size_t classes_to_define() const = 0;

 protected:
  ~PrmStatementOut() = default;
};

// The print function of a row whose value another row of its statement writes back, for a
// row of any section.
template <class Out>
void printed_by_another_row(Out&) {}

// ---- The generic parts, for a row of any record ----

// The first word of a line, and whether a row's words begin with that word (without regard
// to case). Every line of a section asks the second of every row, so it is inline.
std::string_view first_word(std::string_view line);
inline bool begins_with_word(std::string_view words, std::string_view first) {
  // A row's words are single words apart, with nothing before the first.
  if (first.empty() || words.size() < first.size()) return false;
  if (words.size() > first.size() && words[first.size()] != ' ') return false;
  for (size_t i = 0; i < first.size(); ++i)
    if (ascii_lower(words[i]) != ascii_lower(first[i])) return false;
  return true;
}
// The number of words of a row's words.
int statement_word_count(std::string_view words);
// How many of the first `keywords` words of `words` the line's first words match.
int keywords_matched(std::string_view words, int keywords, std::string_view line);

// The row's words before the fillers and the word number of its value.
template <class R, class C, class O>
int keyword_count(const StatementRow<R, C, O>& row) {
  return statement_word_count(row.words) - row.fillers;
}
template <class R, class C, class O>
int value_position(const StatementRow<R, C, O>& row) {
  return statement_word_count(row.words) + 1;
}

// The choice among the rows a line's words follow, offered one by one in the table's order:
// the row whose keywords the line has, the longest one (the first of those); none when none
// has them whole, or when some row's keywords the line follows further than the best whole
// match (that row is the statement meant). `deepest` is how far the line follows any row.
class RowChoice {
 public:
  void offer(size_t row, int keywords, int matched) {
    if (matched == 0) return;
    if (matched == keywords && (!best_ || matched > best_keywords_)) {
      best_ = row;
      best_keywords_ = keywords;
    }
    deepest_ = std::max(deepest_, matched);
  }
  std::optional<size_t> chosen() const {
    return best_ && deepest_ == best_keywords_ ? best_ : std::nullopt;
  }
  int deepest() const { return deepest_; }

 private:
  std::optional<size_t> best_;
  int best_keywords_ = 0;
  int deepest_ = 0;
};

// The row of the line's statement, as RowChoice chooses it; null when there is none.
// `deepest` is how many of the line's words some row's keywords follow (0: no row has the
// line's first word).
template <class Rows>
auto statement_row_of(const Rows& rows, std::string_view line, int& deepest)
    -> const std::remove_cvref_t<decltype(*std::begin(rows))>* {
  RowChoice choice;
  std::string_view first = first_word(line);
  size_t i = 0;
  for (const auto& row : rows) {
    // Most rows differ from the line in their first word, which is cheap to compare.
    if (begins_with_word(row.words, first)) {
      int keywords = keyword_count(row);
      choice.offer(i, keywords, keywords_matched(row.words, keywords, line));
    }
    ++i;
  }
  deepest = choice.deepest();
  std::optional<size_t> row = choice.chosen();
  return row ? &std::begin(rows)[*row] : nullptr;
}

// The values of the generic forms from the line (`at` is the value's word number); each
// reports what it cannot take as the statement's own code does.
long number_value(std::string_view line, int at);
long priv_value(RunState& state, std::string_view line, int at, bool rest);
// Nothing, with the "Unknown statement" warning naming the word, for a word not among them.
std::optional<long> choice_value(RunState& state, std::span<const ValueName> choices,
                                 std::string_view line, int at);
// Adds the text of a heap field to the parameter heap: its offset.
uint16_t heap_text_value(RunState& state, std::string_view row_words, TextForm form, size_t cut,
                         bool offer_creation, std::string_view line, int at);
// The text of a fixed-width field from the line, in its form (a file or directory qualified
// as the Area section's paths are).
std::string record_text_value(RunState& state, TextForm form, std::string_view line, int at);
// Sets a fixed-width text field, cut to `cut` characters, or to its width when `cut` is 0
// (noted under --diagnostics, naming the line's first word).
void store_record_text(RunState& state, std::span<uint8_t> field, TextForm form, size_t cut,
                       std::string_view line, int at);
// A text attribute from the colour words of the rest of the line.
long colour_value(RunState& state, std::string_view line, int at);
// "<Words> <colour words>" when the attribute is not the default.
void print_colour(StatementOut& out, std::string_view field, long value, long default_value,
                  std::string_view words);
// The text of a fixed-width field, up to its NUL.
std::string record_text(std::span<const uint8_t> field);

// Runs a row whose words the line has: its hand-written parse with `context`, or the generic
// one of its form, which stores into `record` and warns through `state`.
template <class R, class C, class O>
void run_statement_row(const StatementRow<R, C, O>& row, RunState& state, R& record, C& context,
                       std::string& line) {
  if (row.parse != nullptr) {
    row.parse(context, line);
    return;
  }
  int at = value_position(row);
  switch (row.form) {
    case ValueForm::Flag:
      store_field(record, row.field, (field_value(record, row.field) & ~long{row.clear}) | row.bit);
      break;
    case ValueForm::Number:
      store_field(record, row.field, number_value(line, at));
      break;
    case ValueForm::Priv:
      store_field(record, row.field, priv_value(state, line, at, row.rest));
      break;
    case ValueForm::Choice:
      if (std::optional<long> value = choice_value(state, row.choices, line, at))
        store_field(record, row.field, *value);
      break;
    case ValueForm::Text:
      if (!row.field.named.empty()) {
        store_record_text(state, field_bytes(record, row.field.named), row.text, row.cut, line,
                          at);
      } else {
        store_field(record, row.field,
                    heap_text_value(state, row.words, row.text, row.cut, row.offer_creation,
                                    line, at));
      }
      break;
    case ValueForm::Colour:
      store_field(record, row.field, colour_value(state, line, at));
      break;
    case ValueForm::Ignored:
    case ValueForm::Special:
      break;
  }
}

// The "Unknown statement" warning naming word n of the line.
void report_unknown_row_word(RunState& state, std::string_view line, int n);

// The keywords of one row, split once, for a RowsByFirstLetter: at most MOST_ROW_KEYWORDS.
inline constexpr size_t MOST_ROW_KEYWORDS = 8;
struct RowKeywords {
  size_t row = 0;  // its place in the table
  std::vector<std::string_view> words;
};
// The first `keywords` words of a row's words; a logic_error for more than MOST_ROW_KEYWORDS.
std::vector<std::string_view> split_keywords(std::string_view words, int keywords);
// What statement_row_of finds among rows that share the line's first word, from their keywords
// split once: the place of the row, or none; `deepest` as there.
std::optional<size_t> row_of_keywords(std::span<const RowKeywords> rows, std::string_view line,
                                      int& deepest);

// The rows of a section by the first letter of their words (without regard to case), each
// group in the table's order, so that a line is matched only against the rows that may begin
// with its first word, and no row's words are split again (a large board has thousands of
// lines of one section). find() is statement_row_of over the whole table.
template <class Row>
class RowsByFirstLetter {
 public:
  explicit RowsByFirstLetter(std::span<const Row> rows) : rows_(rows) {
    for (size_t i = 0; i < rows.size(); ++i) {
      RowKeywords keys{i, split_keywords(rows[i].words, keyword_count(rows[i]))};
      by_letter_[letter_of(rows[i].words)].push_back(std::move(keys));
    }
  }
  const Row* find(std::string_view line, int& deepest) const {
    std::optional<size_t> row =
        row_of_keywords(by_letter_[letter_of(first_word(line))], line, deepest);
    return row ? &rows_[*row] : nullptr;
  }

 private:
  static uint8_t letter_of(std::string_view words) {
    return words.empty() ? 0 : static_cast<uint8_t>(ascii_lower(words[0]));
  }
  std::span<const Row> rows_;
  std::array<std::vector<RowKeywords>, 256> by_letter_;
};

// Runs the row of the line's statement (statement_row_of). False when no row has the line's
// first word. A line whose words follow some row further than any row they match whole gets
// the "Unknown statement" warning naming the first word that fits no row.
template <class Rows, class R, class C>
bool run_statement_rows(const Rows& rows, RunState& state, R& record, C& context,
                        std::string& line) {
  int deepest = 0;
  const auto* row = statement_row_of(rows, line, deepest);
  if (deepest == 0) return false;
  if (row != nullptr)
    run_statement_row(*row, state, record, context, line);
  else
    report_unknown_row_word(state, line, deepest + 1);
  return true;
}

// The same for the rows of the parameter record, whose parse functions take the run's state.
bool run_statement_rows(std::span<const PrmStatement> rows, RunState& state, std::string& line);

// Writes a heap text row back (the parameter record's).
void print_heap_text(const PrmStatement& row, PrmStatementOut& out);

// A text longer than its row keeps is kept as a comment, as no statement gives it; true then.
template <class Row, class Out>
bool kept_as_longer_than_cut(const Row& row, Out& out, std::string_view field,
                             std::string_view text) {
  if (row.cut == 0 || text.size() <= row.cut) return false;
  out.keep(field, out.quoted(text),
           "\"" + std::string(first_word(row.words)) + "\" stores at most " +
               std::to_string(row.cut) + " characters");
  return true;
}

// Writes a row's statement back from the record: its hand-written print, or the generic one
// of its form, which writes nothing for a value that is the default.
template <class R, class C, class O>
void print_statement_row(const StatementRow<R, C, O>& row, const R& record, const R& defaults,
                         std::type_identity_t<O>& out) {
  if (row.print != nullptr) {
    row.print(out);
    return;
  }
  std::string_view name = field_name(row.field);
  long value = field_value(record, row.field);
  long default_value = field_value(defaults, row.field);
  switch (row.form) {
    case ValueForm::Flag:
      out.bit(static_cast<uint16_t>(value), row.bit, row.words);
      break;
    case ValueForm::Number:
      out.number(name, value, default_value, row.words);
      break;
    case ValueForm::Priv:
      out.priv(name, static_cast<int16_t>(value), static_cast<int16_t>(default_value), row.words);
      break;
    case ValueForm::Choice:
      out.choice(name, static_cast<uint32_t>(value), static_cast<uint32_t>(default_value),
                 row.choices, row.words);
      break;
    case ValueForm::Text:
      if (!row.field.named.empty()) {
        std::string text = record_text(field_bytes(record, row.field.named));
        if (!kept_as_longer_than_cut(row, out, name, text)) out.text(name, text, row.words, row.text);
      } else if constexpr (std::is_same_v<R, PrmRecord>) {
        print_heap_text(row, out);
      }
      break;
    case ValueForm::Colour:
      print_colour(out, name, value, default_value, row.words);
      break;
    case ValueForm::Ignored:
    case ValueForm::Special:
      break;
  }
}

template <class Rows, class R, class O>
void print_statement_rows(const Rows& rows, const R& record, const R& defaults, O& out) {
  for (const auto& row : rows) print_statement_row(row, record, defaults, out);
}

// Writes back every row's statement from the parameter record.
void print_statement_rows(std::span<const PrmStatement> rows, PrmStatementOut& out);

