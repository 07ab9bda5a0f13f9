// A dumped file printed as "name: value" lines or as one JSON document.
#include "dump/dump_output.h"

#include "readers/value_format.h"

namespace {

void text_lines(const DumpNode& node, const std::string& path, std::string& out) {
  switch (node.type) {
    case DumpNode::Type::Value:
      out += path + ": " + node.shown + "\n";
      return;
    case DumpNode::Type::Object:
      for (const DumpNode& member : node.items)
        text_lines(member, path.empty() ? member.key : path + "." + member.key, out);
      return;
    case DumpNode::Type::Array:
      for (size_t i = 0; i < node.items.size(); ++i)
        text_lines(node.items[i], path + "[" + std::to_string(i) + "]", out);
      return;
  }
}

void json_value(const DumpNode& node, int depth, std::string& out) {
  if (node.type == DumpNode::Type::Value) {
    // Already serialised when the node was made; escaping it here would quote it twice.
    out += node.json;
    return;
  }
  const bool object = node.type == DumpNode::Type::Object;
  if (node.items.empty()) {
    out += object ? "{}" : "[]";
    return;
  }
  // Members sit one level deeper than the closing bracket: at depth 0 they get two blanks and the
  // bracket none.
  const std::string indent(2 * static_cast<size_t>(depth + 1), ' ');
  out += object ? "{\n" : "[\n";
  for (size_t i = 0; i < node.items.size(); ++i) {
    const DumpNode& item = node.items[i];
    out += indent;
    if (object) out += json_string(item.key) + ": ";
    json_value(item, depth + 1, out);
    out += i + 1 < node.items.size() ? ",\n" : "\n";
  }
  out += std::string(2 * static_cast<size_t>(depth), ' ') + (object ? "}" : "]");
}

}  // namespace

std::string render_text(const DumpDoc& doc) {
  std::string out = doc.file + ": " + doc.title + "\n";
  bool after_records = false;
  for (const DumpNode& part : doc.body.items) {
    // The records of a file of several records are set apart by blank lines, and so is what
    // follows them.
    if (after_records) out += "\n";
    after_records = false;
    if (part.type == DumpNode::Type::Object) {
      text_lines(part, "", out);
    } else if (part.type == DumpNode::Type::Array) {
      for (size_t i = 0; i < part.items.size(); ++i) {
        // Remembers whether the last element was a record. Two records followed by a plain part
        // give a blank line before each record and one before the part; arrays of plain values get
        // none.
        after_records = part.items[i].type == DumpNode::Type::Object;
        if (after_records) out += "\n";
        text_lines(part.items[i], part.key + "[" + std::to_string(i) + "]", out);
      }
    } else {
      text_lines(part, part.key, out);
    }
  }
  return out;
}

std::string render_json(const DumpDoc& doc) {
  DumpNode root = DumpNode::object("");
  // The file's name is the host's, as given, not a text of the board.
  root.add(text_node("file", doc.file, true));
  root.add(DumpNode::value("kind", doc.kind, json_string(doc.kind)));
  // The parts are added beside "file" and "kind", not under a key of their own.
  for (const DumpNode& part : doc.body.items) root.add(part);
  std::string out;
  json_value(root, 0, out);
  return out + "\n";
}
