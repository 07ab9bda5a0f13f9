// The statements of the parameter record's fields, each written when its field differs from
// its start-up default.
#include "dump/ctl_prm_lines.h"

#include "core/ascii.h"
#include "core/console.h"
#include "core/prm_heap.h"
#include "core/statement_tables.h"

std::optional<std::string> heap_text(const BoardFiles& board, uint16_t offset) {
  return area_string(board.heap, offset);
}

std::optional<std::string> PrmLines::heap_text(uint16_t offset) const {
  return ::heap_text(board_, offset);
}

void PrmLines::heap(std::string_view field, uint16_t offset, std::string_view prefix,
                    TextForm form, bool in_heap_order) {
  if (offset == 0) return;
  std::optional<std::string> text = ::heap_text(board_, offset);
  if (!text) {
    part_.keep(named(field), "@" + std::to_string(offset), "the offset holds no text of the heap");
    return;
  }
  bool before_system_path = dirs_before_system_path && offset < prm_.sys_path &&
                            (form == TextForm::Dir || form == TextForm::DirWord);
  Rendered r = render_text(*text, form, before_system_path ? "" : board_.sys_path);
  if (!r.words) {
    part_.keep(named(field), quoted(*text), r.why);
    return;
  }
  std::string words = std::string(prefix) + " " + *r.words;
  if (in_heap_order)
    part_.heap_statement(named(field), words, offset);
  else
    part_.numbered_heap_statement(named(field), words, offset);
}

uint16_t area_base_word(const AreaRecord& area) {
  // Kind and public/private bits are both set and cleared: the most classes' pair serves, so
  // that the fewest classes need a class word. The bits that are only ever set must be common
  // to every class.
  constexpr uint16_t CHANGEABLE =
      ATTR_MATRIX | ATTR_ECHOMAIL | ATTR_CONFERENCE | ATTR_PRIVATE_ONLY | ATTR_PUBLIC_ONLY;
  // Starts with every bit set, and each class clears the ones it lacks.
  uint16_t common = 0xFFFF;
  uint16_t changeable = area.class_attribs[0] & CHANGEABLE;
  size_t best = 0;
  for (uint16_t w : area.class_attribs) {
    common &= w;
    size_t n = 0;
    // Counts the classes whose changeable bits match, this one included. If two classes have
    // ATTR_MATRIX and one ATTR_ECHOMAIL, the base takes ATTR_MATRIX. On a tie the earlier class
    // stays, as a later one must have more matches.
    for (uint16_t other : area.class_attribs) n += (other & CHANGEABLE) == (w & CHANGEABLE);
    if (n > best) {
      best = n;
      changeable = w & CHANGEABLE;
    }
  }
  return static_cast<uint16_t>(changeable | (common & ~CHANGEABLE));
}

// The result is the highest differing index plus one, not the number of differences: a single one
// at index 4 gives 5. Areas can raise the count from the class table but not lower it.
size_t classes_to_define(const BoardFiles& board) {
  size_t count = 0;
  for (size_t i = 0; i < PRM_CLASS_COUNT; ++i)
    if (encode_record(board.prm.class_table[i]) != encode_record(ClassEntry{})) count = i + 1;
  for (const AreaRecord& area : board.areas) {
    uint16_t base = area_base_word(area);
    for (size_t j = 0; j < AREA_CLASS_COUNT; ++j)
      if (area.class_attribs[j] != base && j + 1 > count) count = j + 1;
  }
  return count;
}

size_t PrmLines::classes_to_define() const {
  return ::classes_to_define(board_);
}

namespace {

bool filled_by_writer(std::string_view field) {
  for (const PrmStatement& row : session_statements())
    if (!row.writer_default.empty() && field_name(row.field) == field) return true;
  return false;
}

// The highest heap offset of the fields that no writer default fills: a writer default
// stored after it was stored by the parameter file writer, one before it by a statement.
class LastStatementText {
 public:
  uint16_t offset = 0;
  template <class T>
  void field(const FieldInfo& f, const T& value) {
    if (f.kind == FieldKind::Heap && !filled_by_writer(f.name))
      offset = std::max<uint16_t>(offset, value);
  }
  template <class T, size_t N>
  void field(const FieldInfo& f, const std::array<T, N>& values) {
    for (const T& v : values) field(f, v);
  }
  template <size_t N>
  void bytes(const FieldInfo&, const std::array<uint8_t, N>&) {}
  template <class S, size_t N, class Describe>
  void records(const FieldInfo&, const std::array<S, N>&, size_t, Describe) {}
};

}  // namespace

// A writer default is left to the writer where it stored it: after every statement's text,
// or where its search finds the text anyway.
bool PrmLines::stored_by_writer(const PrmStatement& row) const {
  uint16_t offset = static_cast<uint16_t>(field_value(prm_, row.field));
  if (::heap_text(board_, offset) != std::string(row.writer_default)) return false;
  LastStatementText last;
  PrmRecord::describe(prm_, last);
  if (offset > last.offset) return true;
  PrmHeap heap;
  heap.heap_used = std::min(board_.heap.size(), heap.bytes.size());  // a parameter file's heap fits
  std::copy_n(board_.heap.begin(), heap.heap_used, heap.bytes.begin());
  return heap_find(heap, row.writer_default) == offset;
}
