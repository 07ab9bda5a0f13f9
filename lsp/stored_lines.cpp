// The area records and menu options the last compile stored, shown for the lines they came
// from.
#include "lsp/stored_lines.h"

#include <type_traits>
#include <utility>
#include <vector>

#include "core/text_ops.h"
#include "formats/menu_file.h"
#include "formats/record_layout.h"
#include "host/editor_texts.h"
#include "lsp/statement_facts.h"

namespace {

// The area-record field each statement of a definition sets, where it sets one.
struct AreaStatementField {
  std::string_view word;
  std::string_view field;
};
constexpr AreaStatementField AREA_STATEMENT_FIELDS[] = {
    {"area", "name"},
    {"msginfo", "msg_info"},
    {"fileinfo", "file_info"},
    {"msgname", "msg_name"},
    {"msgmenuname", "msg_menu_name"},
    {"filemenuname", "file_menu_name"},
    {"download", "download_path"},
    {"upload", "upload_path"},
    {"filelist", "file_list"},
    {"msgbarricade", "msg_barricade"},
    {"filebarricade", "file_barricade"},
    {"origin", "origin_text"},
    {"type", "msg_type"},
    {"local", "msg_path"},
    {"matrix", "msg_path"},
    {"netmail", "msg_path"},
    {"echomail", "msg_path"},
    {"conference", "msg_path"},
    {"conf", "msg_path"},
};

std::string names_text(std::span<const ValueName> names, uint32_t value, bool bits) {
  std::string out;
  for (const ValueName& n : names)
    if (bits ? (value & n.value) != 0 : value == n.value)
      out += (out.empty() ? "" : " ") + std::string(n.name);
  if (out.empty()) return bits && value == 0 ? "none" : std::to_string(value);
  return out;
}

// A key mask as its keys: 1 to 8, then A to X.
std::string keys_text(uint32_t mask) {
  std::string out;
  for (int bit = 0; bit < 32; ++bit)
    if ((mask >> bit) & 1u) out += static_cast<char>(bit < 8 ? '1' + bit : 'A' + bit - 8);
  return out.empty() ? "none" : "`" + out + "`";
}

bool same_file(const StatementPlace& place, const std::string& path) {
  return !place.host_path.empty() && host::absolute_host_path(place.host_path) == path;
}

// Each shown field of a record with its value in words, in layout order.
struct FieldTexts {
  std::vector<std::pair<std::string_view, std::string>> fields;

  template <class T>
  void field(const FieldInfo& info, const T& value) {
    if constexpr (std::is_integral_v<T>) {
      uint32_t u = static_cast<uint32_t>(value);
      std::string text;
      switch (info.kind) {
        case FieldKind::Reserved: return;
        case FieldKind::Priv: text = priv_text(value); break;
        case FieldKind::Char: text = u == 0 ? "none" : "`" + std::string(1, static_cast<char>(u)) + "`"; break;
        case FieldKind::Choice: text = names_text(info.names, u, false); break;
        case FieldKind::Bits: text = names_text(info.names, u, true); break;
        case FieldKind::Keys: text = keys_text(u); break;
        default: text = std::to_string(value);
      }
      fields.emplace_back(info.name, std::move(text));
    }
  }
  template <size_t N>
  void bytes(const FieldInfo& info, const std::array<uint8_t, N>& value) {
    if (info.kind != FieldKind::Text) return;
    std::string text = field_text(value);
    fields.emplace_back(info.name, text.empty() ? "empty" : "`" + text + "`");
  }
  // Overrides are lists of their own; the hover shows the record's single fields.
  template <class A, class F>
  void records(const FieldInfo&, const A&, size_t, F&) {}
};

FieldTexts texts_of(const AreaRecord& record) {
  FieldTexts out;
  AreaRecord::describe(record, out);
  return out;
}

}  // namespace

std::string stored_area_line(const EditorCheck& check, const std::string& path, int opening_line,
                             std::span<const std::string_view> words) {
  const StoredArea* area = nullptr;
  for (const StoredArea& a : check.stored.areas)
    if (same_file(a.place, path) && a.place.file_line == opening_line + 1) area = &a;
  if (area == nullptr || words.empty() || same_word(words[0], "end")) return {};
  FieldTexts stored = texts_of(area->record);
  for (const AreaStatementField& s : AREA_STATEMENT_FIELDS) {
    if (!same_word(s.word, words[0])) continue;
    for (const auto& [name, text] : stored.fields)
      if (name == s.field) return "Field: `" + std::string(name) + "` · stored by the last compile: " + text;
  }
  // No single field: what the definition left different from a new area.
  static const FieldTexts fresh = texts_of(init_area_record());
  std::string out;
  for (size_t i = 0; i < stored.fields.size(); ++i)
    if (i >= fresh.fields.size() || stored.fields[i].second != fresh.fields[i].second)
      out += (out.empty() ? "" : " · ") + std::string(stored.fields[i].first) + " " + stored.fields[i].second;
  return "stored by the last compile: " + (out.empty() ? std::string("a new area's defaults") : out);
}

std::string stored_option_line(const EditorCheck& check, const std::string& path, int line) {
  for (const StoredOption& o : check.stored.options) {
    if (!same_file(o.place, path) || o.place.file_line != line + 1) continue;
    auto text = [](const std::string& t) { return t.empty() ? std::string("empty") : "`" + t + "`"; };
    return "stored by the last compile: command " + std::to_string(o.command) +
           " · priv " + priv_text(o.priv) + " · keys " + keys_text(o.lock) + " · flags " +
           names_text(menu_names::option_flag_bits, o.flags, true) + " · description " +
           text(o.description) + " · second text " + text(o.second_text) + " · argument " +
           text(o.argument);
  }
  return {};
}
