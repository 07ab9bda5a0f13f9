#pragma once
// Statements of the parameter record's fields: each writes the statement that sets its field
// when the field differs from its start-up default, or keeps the value as a comment.
#include <span>
#include <string>
#include <string_view>

#include "dump/ctl_board.h"
#include "dump/ctl_statement_out.h"

class PrmLines final : public PartStatementOut<PrmStatementOut> {
 public:
  PrmLines(const BoardFiles& board, CtlPart& part)
      : PartStatementOut(part, board.sys_path),
        board_(board),
        prm_(board.prm),
        defaults_(init_prm_record()) {}

  // In the System section a directory stored before the system path (and so not qualified
  // with it) is written as it stands: held in heap order, it comes before "Path System".
  bool dirs_before_system_path = false;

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
  void heap_statement(std::string_view field, std::string_view words,
                      uint16_t offset) override {
    part_.heap_statement(named(field), words, offset);
  }
  bool stored_by_writer(const PrmStatement& row) const override;
  size_t classes_to_define() const override;

 private:
  const BoardFiles& board_;
  const PrmRecord& prm_;
  const PrmRecord defaults_;
};

// The privilege-class entries in use, in table order: as many as "define" statements must
// take for the record and for every area's per-class attribute words.
size_t classes_to_define(const BoardFiles& board);

// The attribute word that an area's statements without a class word give all twelve classes.
uint16_t area_base_word(const AreaRecord& area);
