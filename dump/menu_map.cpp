// The board's menus as a Graphviz digraph.
#include "dump/menu_map.h"

#include <map>
#include <set>

#include "core/cp437.h"
#include "core/text_ops.h"
#include "formats/menu_file.h"

namespace {

constexpr uint16_t DISPLAY_MENU = 101;

// A quoted DOT string: the board's texts are code page 437, Graphviz reads UTF-8.
std::string dot_string(std::string_view text) {
  std::string out = "\"";
  for (char c : cp437_to_utf8(text)) {
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    if (c == '"' || c == '\\') out.push_back('\\');
    out.push_back(c);
  }
  return out + "\"";
}

struct MenuNodes {
  std::map<std::string, size_t> by_name;  // upper-cased name to its menu
  std::set<std::string> missing;          // upper-cased names named but not on the disk
  std::map<std::string, std::string> missing_as_written;

  // The node id of a name: its menu's first name, or the name itself when it is missing.
  std::string id(const BoardFiles& board, const std::string& name) {
    std::string key = upper_cased(name);
    if (auto m = by_name.find(key); m != by_name.end())
      return upper_cased(board.menus[m->second].names.front());
    if (missing.insert(key).second) missing_as_written[key] = name;
    return key;
  }
};

struct Edge {
  std::string label;
  std::string to;
};

std::vector<Edge> display_menu_edges(const BoardFiles& board, const BoardFiles::Menu& m,
                                     MenuNodes& nodes) {
  std::vector<Edge> edges;
  const std::vector<uint8_t>& bytes = m.bytes;
  if (bytes.size() < MenuFileHeader::SIZE) return edges;
  const MenuFileHeader header = decode_record<MenuFileHeader>(bytes);
  size_t strings_at = MenuFileHeader::SIZE + MenuOption::SIZE * size_t{header.option_count};
  if (strings_at > bytes.size()) return edges;
  std::span<const uint8_t> strings = std::span(bytes).subspan(strings_at);
  for (size_t i = 0; i < header.option_count; ++i) {
    auto o = decode_record<MenuOption>(
        std::span(bytes).subspan(MenuFileHeader::SIZE + MenuOption::SIZE * i));
    if (o.command != DISPLAY_MENU) continue;
    std::optional<std::string> to = area_string(strings, o.argument);
    if (!to || to->empty()) continue;
    std::string label = o.second_text != 0 ? area_string(strings, o.second_text).value_or("")
                                           : std::string();
    if (label.empty()) label = area_string(strings, o.description).value_or("");
    edges.push_back({label, nodes.id(board, *to)});
  }
  return edges;
}

std::string menu_label(const BoardFiles::Menu& m, bool first, bool edit) {
  std::string label;
  for (const std::string& name : m.names) label += (label.empty() ? "" : " ") + name;
  if (first) label += "\n(first menu)";
  if (edit) label += "\n(edit menu)";
  return label;
}

void write_areas(const BoardFiles& board, MenuNodes& nodes, std::string& out) {
  // Areas that name the same menus of their own are one group.
  std::map<std::pair<std::string, std::string>, std::vector<std::string>> groups;
  for (const AreaRecord& a : board.areas)
    groups[{field_text(a.msg_menu_name), field_text(a.file_menu_name)}].push_back(
        field_text(a.name));
  int cluster = 0;
  for (const auto& [menus, names] : groups) {
    const auto& [msg_menu, file_menu] = menus;
    std::string title = msg_menu.empty() && file_menu.empty()
                            ? "areas without menus of their own"
                            : "areas with MsgMenuName " + (msg_menu.empty() ? "-" : msg_menu) +
                                  ", FileMenuName " + (file_menu.empty() ? "-" : file_menu);
    std::string group = "cluster_" + std::to_string(cluster++);
    out += "  subgraph " + group + " {\n    label=" + dot_string(title) + ";\n    style=rounded;\n";
    for (const std::string& name : names)
      out += "    " + dot_string("area " + name) + " [shape=note, label=" + dot_string(name) + "];\n";
    out += "  }\n";
    // One edge from the group to each menu it names.
    std::string from = dot_string("area " + names.front());
    if (!msg_menu.empty())
      out += "  " + from + " -> " + dot_string(nodes.id(board, msg_menu)) + " [ltail=" + group +
             ", style=dotted, label=\"messages\"];\n";
    if (!file_menu.empty())
      out += "  " + from + " -> " + dot_string(nodes.id(board, file_menu)) + " [ltail=" + group +
             ", style=dotted, label=\"files\"];\n";
  }
}

}  // namespace

std::string menu_map(const BoardFiles& board, bool areas) {
  MenuNodes nodes;
  for (size_t i = 0; i < board.menus.size(); ++i)
    for (const std::string& name : board.menus[i].names)
      nodes.by_name.try_emplace(upper_cased(name), i);
  std::string first = heap_text(board, board.prm.first_menu).value_or("");
  std::string edit = heap_text(board, board.prm.edit_menu).value_or("");
  std::string first_id = first.empty() ? "" : nodes.id(board, first);
  std::string edit_id = edit.empty() ? "" : nodes.id(board, edit);

  std::string out = "digraph menus {\n";
  if (areas) out += "  compound=true;\n";
  out += "  node [shape=box];\n";
  for (const BoardFiles::Menu& m : board.menus) {
    std::string id = upper_cased(m.names.front());
    out += "  " + dot_string(id) + " [label=" + dot_string(menu_label(m, id == first_id, id == edit_id)) +
           (id == first_id ? ", peripheries=2" : "") + "];\n";
  }
  for (const BoardFiles::Menu& m : board.menus) {
    std::string from = dot_string(upper_cased(m.names.front()));
    for (const Edge& e : display_menu_edges(board, m, nodes))
      out += "  " + from + " -> " + dot_string(e.to) + " [label=" + dot_string(e.label) + "];\n";
  }
  if (areas) write_areas(board, nodes, out);
  for (const std::string& key : nodes.missing) {
    std::string label = nodes.missing_as_written[key] + "\n(not on the disk)";
    if (key == first_id) label += "\n(first menu)";
    if (key == edit_id) label += "\n(edit menu)";
    out += "  " + dot_string(key) + " [style=dashed, label=" + dot_string(label) + "];\n";
  }
  return out + "}\n";
}
