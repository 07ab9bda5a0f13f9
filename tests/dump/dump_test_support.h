#pragma once
// What the dump tests share: decoding a file that must decode, a field's shown text by name,
// and a small JSON reader to read --json output back.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "readers/dump_node.h"

namespace dump_test {

// The document of a file that must be shown; a test failure (and an empty document) if not.
DumpDoc dump_ok(const std::string& path, std::string_view kind = {}, bool all = false);
// The text output's value of a field, or "<missing>".
std::string shown(const DumpDoc& doc, std::string_view path);
// The number of entries of a table, -1 if there is no such table.
int entries(const DumpDoc& doc, std::string_view path);

// A parsed JSON value; objects keep their keys in document order.
struct Json {
  enum class Type { Null, Bool, Number, String, Array, Object } type = Type::Null;
  bool boolean = false;
  double number = 0;
  std::string string;
  std::vector<Json> items;
  std::vector<std::string> keys;  // of an object, parallel to items

  const Json& operator[](std::string_view key) const;  // Null when absent
  const Json& operator[](size_t index) const;
};

// Parses one JSON document after another from `text`; throws std::runtime_error with the
// position when the text is not JSON.
std::vector<Json> parse_json_documents(std::string_view text);

}  // namespace dump_test
