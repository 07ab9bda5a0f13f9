// The Area definitions from AREA.DAT, one for every name of MSGALIAS.DAT.
#include <set>

#include "core/ascii.h"
#include "core/area_statements.h"
#include "core/text_ops.h"
#include "dump/ctl_prm_lines.h"
#include "dump/ctl_statement_out.h"

namespace {

// An area's statements from its record: each row writes its own back; the attribute rows
// (form Flag) are written here, for the word that every class shares and then for each class
// whose word differs, behind its class word.
class AreaLines final : public PartStatementOut<AreaStatementOut> {
 public:
  AreaLines(const BoardFiles& board, CtlPart& part, const AreaRecord& r, size_t index)
      : PartStatementOut(part, board.sys_path), board_(board), r_(r), base_(area_base_word(r)) {
    field_prefix = "areas[" + std::to_string(index) + "].";
  }

  void write() {
    static const AreaRecord defaults = init_area_record();
    for (const AreaStatement& row : area_statements()) {
      if (row.form == ValueForm::Flag)
        attribute(row, base_, 0, "", "class_attribs");
      else
        print_statement_row(row, r_, defaults, *this);
    }
    classes();
    std::string name = field_text(r_.name);
    if (r_.area_key != area_key_of(name))
      keep("area_key", cformat("0x%04X", r_.area_key), "the key is made from the area name");
    ReservedBytes reserved(part_, field_prefix);
    AreaRecord::describe(r_, reserved);
  }

  // AreaStatementOut
  const AreaRecord& record() const override { return r_; }
  std::optional<std::string> text_words(std::string_view value, TextForm form,
                                        std::string& why) const override {
    Rendered r = render_text(value, form, board_.sys_path);
    why = r.why;
    return r.words;
  }
  std::optional<std::string> access_words(int16_t level, uint32_t lock) const override {
    return ::priv_words(level, lock);
  }
  std::string key_letters(uint32_t mask) const override { return ::key_letters(mask); }
  uint16_t base_word() const override { return base_; }
  // The class word that selects class j: the first class of its level, one of the twelve
  // words ("hidden" is not among them).
  std::optional<std::string> class_word(size_t j) const override {
    int16_t level = board_.prm.class_table[j].priv;
    for (size_t i = 0; i < j; ++i)
      if (board_.prm.class_table[i].priv == level) return std::nullopt;
    if (level == PRIV_HIDDEN) return std::nullopt;
    return ::priv_words(level);
  }

 private:
  // The attribute row's statement when it gives `word` what `reference` lacks: the bits it
  // sets there and the bits it clears clear. Of rows that do the same, the first writes it.
  void attribute(const AreaStatement& row, uint16_t word, uint16_t reference,
                 const std::string& class_word, const std::string& field) {
    uint16_t mask = row.bit | row.clear;
    if ((word & mask) != row.bit || (reference & mask) == row.bit) return;
    for (const AreaStatement& other : area_statements()) {
      if (&other == &row) break;
      if (other.form == ValueForm::Flag && other.bit == row.bit && other.clear == row.clear)
        return;
    }
    statement(field, class_word + std::string(row.words));
  }

  // What a class word gives one class alone, after what every class shares.
  void classes() {
    uint16_t known = 0;
    for (const AreaStatement& row : area_statements()) known |= row.bit | row.clear;
    for (size_t j = 0; j < AREA_CLASS_COUNT; ++j) {
      uint16_t w = r_.class_attribs[j];
      std::string field = "class_attribs[" + std::to_string(j) + "]";
      if (w & ~known) keep(field, cformat("0x%04X", w & ~known), "bits no statement sets");
      if (w == base_) continue;
      std::optional<std::string> word = class_word(j);
      if (!word) {
        keep(field, cformat("0x%04X", w), "no class word selects this class alone");
        continue;
      }
      for (const AreaStatement& row : area_statements())
        if (row.form == ValueForm::Flag) attribute(row, w, base_, *word + " ", field);
    }
  }

  const BoardFiles& board_;
  const AreaRecord& r_;
  uint16_t base_;
};

std::string record_name(const AreaRecord& r) {
  return field_text(r.name);
}

}  // namespace

// Works in two passes: the names in alias order first, then the records that no name led to. The
// set of written indexes joins the two, so a record's fields are written out once.
void write_areas_part(const BoardFiles& board, CtlPart& part) {
  if (board.areas.empty() && !board.alias_names) return;
  if (board.area_index_unsorted)
    part.note("The area index keeps the areas in definition order: compile with -y.");
  // One definition for each name of the alias file, in its order; the first of each area
  // carries its record, the later ones (an area defined again) change nothing.
  std::vector<std::string> names;
  if (board.alias_names) {
    names = *board.alias_names;
  } else {
    part.note("MSGALIAS.DAT could not be read: the areas are named as AREA.DAT names them.");
    for (const AreaRecord& r : board.areas) names.push_back(record_name(r));
  }
  std::set<size_t> written;
  auto define = [&](const std::string& name, std::optional<size_t> index) {
    // If the opening is refused, nothing follows it, not even `end`, and the record is not marked
    // as written.
    if (!part.opening("area name", "Area " + name)) return;
    if (index && written.insert(*index).second)
      AreaLines(board, part, board.areas[*index], *index).write();
    part.line("end");
    part.blank();
  };
  for (const std::string& name : names) {
    std::optional<size_t> index;
    // The first matching record wins. The alias name is upper-cased for the comparison, so `Net`
    // finds the record `NET`, while the definition keeps the spelling `Net`.
    for (size_t i = 0; i < board.areas.size() && !index; ++i)
      if (record_name(board.areas[i]) == upper_cased(name)) index = i;
    if (!index) {
      part.keep("MSGALIAS.DAT", quoted(name), "a name with no record in the area data file");
      continue;
    }
    // Tested after the lookup, so a name with a blank and no record is reported as lacking a
    // record. One that has a record is kept here, and its record is looked at again in the second
    // pass.
    if (name.empty() || name.find_first_of(" \t") != std::string::npos) {
      part.keep("MSGALIAS.DAT", quoted(name), "an area name is one word");
      continue;
    }
    define(name, index);
  }
  // Also picks up a record that shares its name with an earlier one, which the lookup above can
  // never reach because it stops at the first match.
  for (size_t i = 0; i < board.areas.size(); ++i) {
    if (written.count(i)) continue;
    std::string name = record_name(board.areas[i]);
    if (name.empty() || name.find_first_of(" \t") != std::string::npos) {
      part.keep("areas[" + std::to_string(i) + "].name", quoted(name), "an area name is one word");
      continue;
    }
    define(name, i);
  }
}
