#pragma once
// The statements of the parameter record's sections as rows of a table: the words of each
// statement, the field it sets, the form of its value and a one-line summary. A section's
// parser is the generic loop over its rows; kelpdump --ctl writes each statement back from
// its row, the word lists of the control language are drawn from the rows, and so are the
// fuzzer's dictionary and the round-trip tests' generated boards. A statement whose value
// fits no form has a hand-written parse (and print) function beside its row.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "formats/prm_record.h"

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
};

enum class ValueForm : uint8_t {
  Flag,     // no value: sets `bit` of the flag word
  Number,   // a decimal number, as atoi reads it; a byte field keeps its low 8 bits
  Priv,     // a privilege level by name
  Choice,   // one word of `choices`
  Text,     // a text of the parameter heap, stored in the form `text`
  Ignored,  // accepted and passed over
  Special,  // a value of its own: the row's parse and print functions read and write it
};

// A field of the parameter record; exactly one member is set.
struct PrmField {
  uint8_t PrmRecord::*u8 = nullptr;
  int16_t PrmRecord::*i16 = nullptr;
  uint16_t PrmRecord::*u16 = nullptr;
};

class PrmStatementOut;

// Words a hand-written parse takes at one place of the line, for the word lists: word
// `position` (0: the value's place).
struct WordPlace {
  int position;
  std::span<const std::string_view> words;
};

struct PrmStatement {
  // As the reference writes the statement; its value, if any, follows the last word.
  std::string_view words;
  ValueForm form = ValueForm::Special;
  PrmField field = {};
  std::string_view summary = {};
  // The last `fillers` of the words are not looked at ("After Edit Exit": "Exit").
  int fillers = 0;
  uint16_t bit = 0;                        // Flag
  std::span<const ValueName> choices = {};  // Choice
  TextForm text = TextForm::Rest;           // Text
  size_t cut = 0;                           // Text: at most this many characters are kept
  bool offer_creation = false;              // Text, a directory: a missing one is offered
  bool rest = false;                        // Priv: the rest of the line is the level's text
  // A hand-written parse of the cleaned line; the generic one of the form otherwise.
  void (*parse)(RunState& state, std::string& line) = nullptr;
  // A hand-written inverse; the generic one of the form otherwise.
  void (*print)(PrmStatementOut& out) = nullptr;
  // Words a hand-written parse takes, for the word lists.
  std::span<const WordPlace> words_taken = {};
  // The text the parameter file writer stores when no statement set the field.
  std::string_view writer_default = {};
};

// What a row's inverse writes to: kelpdump's control-file writer.
class PrmStatementOut {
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
  virtual void statement(std::string_view field, std::string_view words) = 0;
  // A value no statement gives, kept as a comment.
  virtual void keep(std::string_view field, std::string_view value, std::string_view why) = 0;
  virtual std::string quoted(std::string_view text) const = 0;
  virtual std::optional<std::string> priv_words(int16_t level) const = 0;
  // Whether the field holds the text the parameter file writer stored, not a statement's.
  virtual bool stored_by_writer(const PrmStatement& row) const = 0;
  // How many privilege classes "Define" statements must take into use.
  virtual size_t classes_to_define() const = 0;

 protected:
  ~PrmStatementOut() = default;
};

// The print function of a row whose value another row of its statement writes back.
void printed_by_another_row(PrmStatementOut& out);

// Runs the row of the line's statement: the row whose keywords the line has, the longest
// one. False when no row has the line's first word. A line whose words follow some row
// further than any row they match whole gets the "Unknown statement" warning naming the
// first word that fits no row.
bool run_statement_rows(std::span<const PrmStatement> rows, RunState& state, std::string& line);

// Writes back every row's statement from the record.
void print_statement_rows(std::span<const PrmStatement> rows, PrmStatementOut& out);

// The name the record's layout gives the row's field ("log_level"), or "" for a row that
// sets none.
std::string_view prm_field_name(const PrmField& field);
// The field's value, widened.
long prm_field_value(const PrmRecord& record, const PrmField& field);

// The row's words before the fillers and the word number of its value.
int keyword_count(const PrmStatement& row);
int value_position(const PrmStatement& row);
