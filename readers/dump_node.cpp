// The tree of named parts a file is read into, and a field found in it by name.
#include "readers/dump_node.h"

#include "readers/value_format.h"

DumpNode number_node(std::string key, int64_t value) {
  return DumpNode::value(std::move(key), std::to_string(value), std::to_string(value), value);
}

DumpNode text_node(std::string key, std::string_view text, bool raw) {
  TextBytes how = raw ? TextBytes::raw : TextBytes::cp437;
  return DumpNode::value(std::move(key), shown_string(text, how), json_string(text, how), 0,
                         std::string(text));
}

const DumpNode* find_node(const DumpNode& root, std::string_view path) {
  const DumpNode* node = &root;
  while (!path.empty() && node != nullptr) {
    if (path.front() == '.') {
      path.remove_prefix(1);
      continue;
    }
    if (path.front() == '[') {
      size_t close = path.find(']');
      if (close == std::string_view::npos || node->type != DumpNode::Type::Array) return nullptr;
      size_t index = 0;
      for (char c : path.substr(1, close - 1)) {
        if (c < '0' || c > '9') return nullptr;
        index = index * 10 + static_cast<size_t>(c - '0');
      }
      if (index >= node->items.size()) return nullptr;
      node = &node->items[index];
      path.remove_prefix(close + 1);
      continue;
    }
    size_t end = path.find_first_of(".[");
    std::string_view key = path.substr(0, end);
    const DumpNode* found = nullptr;
    for (const DumpNode& member : node->items)
      if (node->type == DumpNode::Type::Object && member.key == key) found = &member;
    node = found;
    path.remove_prefix(end == std::string_view::npos ? path.size() : end);
  }
  return node;
}

const DumpNode* find_field(const DumpDoc& doc, std::string_view path) {
  if (const DumpNode* node = find_node(doc.body, path)) return node;
  for (const DumpNode& part : doc.body.items)
    if (part.type == DumpNode::Type::Object)
      if (const DumpNode* node = find_node(part, path)) return node;
  return nullptr;
}

size_t count_cut_short(const DumpNode& node) {
  size_t n = node.cut_short ? 1 : 0;
  for (const DumpNode& item : node.items) n += count_cut_short(item);
  return n;
}
