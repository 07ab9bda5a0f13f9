#pragma once
// What the dumper makes of a file: a tree of named parts in record order. Each leaf carries
// its value twice, as the text output shows it and as JSON, plus the raw number and text so
// that tests can compare fields by name.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct DumpNode {
  enum class Type : uint8_t { Object, Array, Value };

  Type type = Type::Value;
  std::string key;              // the name within the parent object (empty in an array)
  std::vector<DumpNode> items;  // members of an object, elements of an array

  // A value only.
  std::string shown;   // as the text output prints it
  std::string json;    // as JSON, already serialised
  int64_t number = 0;  // the raw integer (offset of a string, level of a privilege, ...)
  std::string text;    // the decoded text of text and string fields
  // A text that the file does not hold whole: it points past the end of its string area, or
  // runs to that end without its NUL. Shown, and marked so.
  bool cut_short = false;

  static DumpNode object(std::string key) {
    return {Type::Object, std::move(key), {}, {}, {}, 0, {}, false};
  }
  static DumpNode array(std::string key) {
    return {Type::Array, std::move(key), {}, {}, {}, 0, {}, false};
  }
  static DumpNode value(std::string key, std::string shown, std::string json, int64_t number = 0,
                        std::string text = {}) {
    return {Type::Value, std::move(key), {}, std::move(shown), std::move(json),
            number,      std::move(text), false};
  }

  DumpNode& add(DumpNode child) {
    items.push_back(std::move(child));
    return items.back();
  }
};

// A plain number field that the record does not hold (a file offset, a size, a count).
DumpNode number_node(std::string key, int64_t value);
// A text that the file holds outside any record (an alias name, a string of a string area).
// `raw` shows its bytes from 0x80 up as bytes, not as the board's characters.
DumpNode text_node(std::string key, std::string_view text, bool raw);

// The node at a path of member names and indexes, "class_table[1].call_time", or nullptr.
const DumpNode* find_node(const DumpNode& root, std::string_view path);

// One shown file: its name as given, the kind it was read as, and what it holds.
struct DumpDoc {
  std::string file;
  std::string kind;   // the --kind word
  std::string title;  // the kind in words
  DumpNode body = DumpNode::object("");
  // How many of its texts the file does not hold whole (DumpNode::cut_short).
  size_t cut_short = 0;
};

// How many values under `node` are cut short.
size_t count_cut_short(const DumpNode& node);

// A field by the name the text output gives it: "sys_path", "options[0].command".
const DumpNode* find_field(const DumpDoc& doc, std::string_view path);
