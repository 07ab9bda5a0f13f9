#include "dump_test_support.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "dump/kelpdump.h"
#include "readers/read_file.h"

namespace dump_test {

DumpDoc dump_ok(const std::string& path, std::string_view kind, bool all) {
  DumpResult r = dump_file(path, kind, all);
  // ADD_FAILURE does not end the test, so an empty document is returned and the caller's later
  // lookups simply find nothing.
  if (!r.doc) {
    ADD_FAILURE() << path << ": " << r.error;
    return {};
  }
  return *r.doc;
}

std::string shown(const DumpDoc& doc, std::string_view path) {
  const DumpNode* node = find_field(doc, path);
  // A table or group found under the path also counts as missing, since it has no single shown
  // text.
  return node != nullptr && node->type == DumpNode::Type::Value ? node->shown : "<missing>";
}

int entries(const DumpDoc& doc, std::string_view path) {
  const DumpNode* node = find_field(doc, path);
  return node != nullptr && node->type == DumpNode::Type::Array
             ? static_cast<int>(node->items.size())
             : -1;
}

namespace {

// Lookups return references, so a miss needs an object that outlives the call. It also lets
// chained lookups such as doc["a"]["b"] pass through an absent key.
const Json NULL_JSON;

class JsonReader {
 public:
  explicit JsonReader(std::string_view text) : text_(text) {}

  bool at_end() {
    skip_blanks();
    return pos_ >= text_.size();
  }

  // Chooses the kind of value by its first character and calls itself for the members of objects
  // and arrays. At the end of the text peek() gives a NUL, which matches no branch, and the number
  // branch then fails with "a value".
  Json value() {
    skip_blanks();
    Json j;
    char c = peek();
    if (c == '{') {
      j.type = Json::Type::Object;
      ++pos_;
      // The empty object is handled first because the loop below requires a key; likewise for the
      // empty array further down.
      if (take_if('}')) return j;
      do {
        skip_blanks();
        j.keys.push_back(string());
        skip_blanks();
        expect(':');
        j.items.push_back(value());
        skip_blanks();
      } while (take_if(','));
      expect('}');
    } else if (c == '[') {
      j.type = Json::Type::Array;
      ++pos_;
      if (take_if(']')) return j;
      do {
        j.items.push_back(value());
        skip_blanks();
      } while (take_if(','));
      expect(']');
    } else if (c == '"') {
      j.type = Json::Type::String;
      j.string = string();
    } else if (word("true")) {
      j.type = Json::Type::Bool;
      j.boolean = true;
    } else if (word("false")) {
      // boolean keeps its default of false.
      j.type = Json::Type::Bool;
    } else if (word("null")) {
      j.type = Json::Type::Null;
    } else {
      // Takes the longest run of number characters and leaves the conversion to std::stod; "1120,"
      // stops at the comma and gives 1120.
      size_t start = pos_;
      while (pos_ < text_.size() &&
             std::string_view("+-0123456789.eE").find(text_[pos_]) != std::string_view::npos)
        ++pos_;
      if (start == pos_) fail("a value");
      j.type = Json::Type::Number;
      j.number = std::stod(std::string(text_.substr(start, pos_ - start)));
    }
    return j;
  }

 private:
  [[noreturn]] void fail(const std::string& what) {
    throw std::runtime_error("JSON: " + what + " expected at " + std::to_string(pos_));
  }
  char peek() { return pos_ < text_.size() ? text_[pos_] : '\0'; }
  void skip_blanks() {
    while (pos_ < text_.size() &&
           std::string_view(" \t\r\n").find(text_[pos_]) != std::string_view::npos)
      ++pos_;
  }
  // Blanks are skipped even when the character does not match, so a false result may still have
  // moved the position.
  bool take_if(char c) {
    skip_blanks();
    if (peek() != c) return false;
    ++pos_;
    return true;
  }
  void expect(char c) {
    if (!take_if(c)) fail(std::string(1, c));
  }
  bool word(std::string_view w) {
    if (text_.substr(pos_, w.size()) != w) return false;
    pos_ += w.size();
    return true;
  }
  std::string string() {
    if (peek() != '"') fail("a string");
    ++pos_;
    std::string out;
    for (;;) {
      if (pos_ >= text_.size()) fail("\"");
      char c = text_[pos_++];
      if (c == '"') return out;
      // JSON requires control characters to be escaped. The cast matters because bytes from 0x80
      // up are negative where char is signed and would be rejected here too.
      if (static_cast<unsigned char>(c) < 0x20) fail("an escaped control character");
      if (c != '\\') {
        out += c;
        continue;
      }
      char e = peek();
      // After a backslash at the very end, peek() has given a NUL, and the default branch below
      // reports it.
      ++pos_;
      switch (e) {
        case '"':
          out += '"';
          break;
        case '\\':
          out += '\\';
          break;
        case '/':
          out += '/';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'u': {
          unsigned code =
              static_cast<unsigned>(std::stoul(std::string(text_.substr(pos_, 4)), nullptr, 16));
          pos_ += 4;
          // Only the code points below 0x800 occur here, as one or two UTF-8 bytes.
          if (code < 0x80) {
            out += static_cast<char>(code);
          } else {
            // Example: 00e9 gives 0xC0 | 3 = 0xC3 and 0x80 | 0x29 = 0xA9, the two bytes of é.
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
          }
          break;
        }
        default:
          fail("an escape");
      }
    }
  }

  std::string_view text_;
  size_t pos_ = 0;
};

}  // namespace

const Json& Json::operator[](std::string_view key) const {
  // Searches in document order, so the first of two equal keys wins. A value that is not an object
  // has no keys and gives Null.
  for (size_t i = 0; i < keys.size(); ++i)
    if (keys[i] == key) return items[i];
  return NULL_JSON;
}

const Json& Json::operator[](size_t index) const {
  return index < items.size() ? items[index] : NULL_JSON;
}

std::vector<Json> parse_json_documents(std::string_view text) {
  // The reader keeps its position between calls, and at_end() skips blanks, so a trailing newline
  // does not count as another document.
  JsonReader reader(text);
  std::vector<Json> docs;
  while (!reader.at_end()) docs.push_back(reader.value());
  return docs;
}

}  // namespace dump_test
