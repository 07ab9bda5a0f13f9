#pragma once
// The Area section's statement rows (defined beside its parser, areas/area_statements.cpp)
// and what their inverses write to. Their generic forms store into the definition's
// AreaRecord; a row of form Flag sets and clears bits of the attribute words the line
// selects: every class's, or the one a class word in front of the statement names.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/statement_rows.h"
#include "formats/area_record.h"

struct AreaDefinition;

// What an area row's inverse writes to: kelpdump's control-file writer of one area.
class AreaStatementOut : public StatementOut {
 public:
  virtual const AreaRecord& record() const = 0;
  // The words that give the text in a statement of that form, or nothing with `why` set.
  virtual std::optional<std::string> text_words(std::string_view value, TextForm form,
                                                std::string& why) const = 0;
  // A level by its name, with the keys of a lock after a slash; nothing for a level no name
  // gives.
  virtual std::optional<std::string> access_words(int16_t level, uint32_t lock) const = 0;
  virtual std::string key_letters(uint32_t lock) const = 0;
  // The attribute word that the statements without a class word give every class.
  virtual uint16_t base_word() const = 0;
  // The class word that selects class j alone, or nothing when none does.
  virtual std::optional<std::string> class_word(size_t j) const = 0;

 protected:
  ~AreaStatementOut() = default;
};

using AreaStatement = StatementRow<AreaRecord, AreaDefinition, AreaStatementOut>;

std::span<const AreaStatement> area_statements();
// The words that select one privilege class for the statement after them.
std::span<const std::string_view> area_class_words();

