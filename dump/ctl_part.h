#pragma once
// Writing a control file back from compiled values: one part of it (a file of --split), its
// statements, and the forms a value must have so that its statement gives it back exactly.
// A value that no statement can give is kept as a comment naming the field and the value.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/console.h"
#include "formats/record_layout.h"
#include "core/statement_rows.h"
#include "core/value_parsers.h"

// The longest line the control-file reader takes whole, its newline included.
constexpr size_t CTL_LINE_MAX = 254;

struct CtlPart {
  std::string file_name;  // the part's file of --split: "system.ctl"
  std::string text;
  int kept = 0;  // values kept as comments
  // The lowest heap offset of a text the part's statements store, which tells where the
  // part's sections stood among the others.
  uint16_t first_heap_offset = UINT16_MAX;

  void line(std::string_view text_line);  // a line as it stands (section lines, "end")
  void blank();
  // The line that opens a definition ("Area 1", "Menu MAIN START"); false, with the line kept
  // as a comment, when the reader could not take it back.
  bool opening(std::string_view field, std::string_view words);
  // An indented statement; one too long for the reader is kept as a comment instead.
  void statement(std::string_view field, std::string_view words);
  // A statement that stores a text of the parameter heap: held to the end of its section and
  // written there in the order of the texts' offsets, so that compiling puts each text where
  // it was (a text shared by a later statement, whole or as its end, still comes first).
  void heap_statement(std::string_view field, std::string_view words, uint16_t offset);
  // The same, written at once: a statement whose place counts (a language's number).
  void numbered_heap_statement(std::string_view field, std::string_view words, uint16_t offset);
  // The held statements, then "end".
  void end_section();
  // A value no statement gives: "; field = value: why".
  void keep(std::string_view field, std::string_view value, std::string_view why);
  void note(std::string_view text_line);  // a comment of explanation

 private:
  struct Held {
    uint16_t offset;
    std::string field;
    std::string words;
  };
  std::vector<Held> held_;
};

// The words that give `value` in that form (relative to `sys_path` where it can be), or the
// reason why none can.
struct Rendered {
  std::optional<std::string> words;
  std::string why;
};
Rendered render_text(std::string_view value, TextForm form, std::string_view sys_path);

// A privilege level by its name, with the keys of a lock mask after a slash; nothing for a
// level no name gives.
std::optional<std::string> priv_words(int16_t level, uint32_t lock = 0);
// The key letters of a lock mask: 1 to 8, then A to X.
std::string key_letters(uint32_t mask);

// Whether a text holds a byte that would end or split a control-file line.
bool breaks_a_line(std::string_view text);

// A value quoted for a comment, as kelpdump shows a text.
std::string quoted(std::string_view text);

// The text at an offset of a string area, up to its NUL; nothing when the offset lies outside
// it or no NUL ends the text.
std::optional<std::string> area_string(std::span<const uint8_t> area, uint16_t offset);

// Keeps, through a record's describe(), every reserved field that is not zero: no statement
// writes them. `prefix` names the record ("areas[2].").
class ReservedBytes {
 public:
  ReservedBytes(CtlPart& part, std::string prefix) : part_(part), prefix_(std::move(prefix)) {}
  template <class T>
  void field(const FieldInfo& f, const T& value) {
    if (f.kind == FieldKind::Reserved && value != 0)
      part_.keep(prefix_ + std::string(f.name),
                 cformat("0x%llX", static_cast<unsigned long long>(value)), WHY);
  }
  template <class T, size_t N>
  void field(const FieldInfo&, const std::array<T, N>&) {}
  template <size_t N>
  void bytes(const FieldInfo& f, const std::array<uint8_t, N>& values) {
    if (f.kind != FieldKind::Reserved) return;
    std::string shown;
    bool set = false;
    for (uint8_t b : values) {
      shown += cformat(shown.empty() ? "%02X" : " %02X", b);
      set = set || b != 0;
    }
    if (set) part_.keep(prefix_ + std::string(f.name), shown, WHY);
  }
  template <class S, size_t N, class Describe>
  void records(const FieldInfo& f, const std::array<S, N>& subs, size_t, Describe describe) {
    for (size_t i = 0; i < N; ++i) {
      ReservedBytes sub(part_, prefix_ + std::string(f.name) + "[" + std::to_string(i) + "].");
      describe(subs[i], sub);
    }
  }

 private:
  static constexpr std::string_view WHY = "a reserved field no statement writes";
  CtlPart& part_;
  std::string prefix_;
};
