#pragma once
// Statements of the parameter record's fields: each writes the statement that sets its field
// when the field differs from its start-up default, or keeps the value as a comment.
#include <span>
#include <string>
#include <string_view>

#include "dump/ctl_board.h"

class PrmLines final : public PrmStatementOut {
 public:
  PrmLines(const BoardFiles& board, CtlPart& part)
      : board_(board), part_(part), prm_(board.prm), defaults_(init_prm_record()) {}

  // In the System section a directory stored before the system path (and so not qualified
  // with it) is written as it stands: held in heap order, it comes before "Path System".
  bool dirs_before_system_path = false;
  // Put in front of the field names of the statements and kept values: the record of a list
  // they belong to ("protocols[2].").
  std::string field_prefix;

  const PrmRecord& prm() const override { return prm_; }
  const PrmRecord& defaults() const override { return defaults_; }
  std::optional<std::string> heap_text(uint16_t offset) const override;
  CtlPart& part() { return part_; }
  const BoardFiles& board() const { return board_; }

  // "<prefix> <text>" for a heap field that is set; in the order of the heap, unless the
  // statements' own order counts (the languages are numbered by it).
  void heap(std::string_view field, uint16_t offset, std::string_view prefix,
            TextForm form) override {
    heap(field, offset, prefix, form, true);
  }
  void numbered_heap(std::string_view field, uint16_t offset, std::string_view prefix,
                     TextForm form) override {
    heap(field, offset, prefix, form, false);
  }
  void heap(std::string_view field, uint16_t offset, std::string_view prefix, TextForm form,
            bool in_heap_order);
  // "<prefix> <n><suffix>" when the value is not the default.
  void number(std::string_view field, long value, long default_value, std::string_view prefix,
              std::string_view suffix = "") override;
  // "<prefix> <level name>" when the level is not the default.
  void priv(std::string_view field, int16_t value, int16_t default_value,
            std::string_view prefix) override;
  // "<prefix> <word>" by the table of words, when the value is not the default.
  void choice(std::string_view field, uint32_t value, uint32_t default_value,
              std::span<const ValueName> words, std::string_view prefix) override;
  // "<words>" when the bit is set in the field.
  void bit(uint16_t value, uint16_t mask, std::string_view words) override;
  // "<prefix> <text>" for a fixed-width text that is not empty.
  void text(std::string_view field, std::string_view value, std::string_view prefix,
            TextForm form) override;
  void heap_statement(std::string_view field, std::string_view words,
                      uint16_t offset) override {
    part_.heap_statement(named(field), words, offset);
  }
  void statement(std::string_view field, std::string_view words) override {
    part_.statement(named(field), words);
  }
  void keep(std::string_view field, std::string_view value, std::string_view why) override {
    part_.keep(named(field), value, why);
  }
  std::string quoted(std::string_view text) const override { return ::quoted(text); }
  std::optional<std::string> priv_words(int16_t level) const override {
    return ::priv_words(level);
  }
  bool stored_by_writer(const PrmStatement& row) const override;
  size_t classes_to_define() const override;

 private:
  std::string named(std::string_view field) const { return field_prefix + std::string(field); }
  const BoardFiles& board_;
  CtlPart& part_;
  const PrmRecord& prm_;
  const PrmRecord defaults_;
};

// The privilege-class entries in use, in table order: as many as "define" statements must
// take for the record and for every area's per-class attribute words.
size_t classes_to_define(const BoardFiles& board);

// The attribute word that an area's statements without a class word give all twelve classes.
uint16_t area_base_word(const AreaRecord& area);
