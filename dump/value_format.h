#pragma once
// How one field's value reads, in the text output and in JSON, by its FieldKind.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "driver/record_layout.h"
#include "dump/dump_node.h"

// What the fields of one record may refer to.
struct DumpContext {
  // The string area that Heap fields point into: the heap behind a parameter record, the
  // string area of a menu file. Empty when the record has none.
  std::span<const uint8_t> strings;
  // Show unused trailing table entries and reserved bytes that are zero.
  bool all = false;
};

// A quoted text with the bytes a terminal cannot show escaped as \xNN.
std::string shown_string(std::string_view bytes);
// A JSON string literal; bytes from 0x80 up stand for the characters U+0080 to U+00FF, so
// no byte is lost.
std::string json_string(std::string_view bytes);

// The key letters of a key mask (1 to 8, then A to X), "" for none.
std::string key_letters(uint32_t mask);
// A screen attribute in words: "lightgreen on blue, blink".
std::string colour_words(uint8_t attribute);

// The string at an offset of a string area, up to its NUL; `inside` false when the offset
// lies outside the area, `terminated` false when the area ends before a NUL.
struct AreaString {
  std::string text;
  bool inside = false;
  bool terminated = false;
};
AreaString string_at(std::span<const uint8_t> area, size_t offset);

// A field that holds an integer of `width` bytes, shown by its kind.
DumpNode scalar_node(std::string key, const FieldInfo& field, int64_t value, size_t width,
                     const DumpContext& context);
// A field of raw bytes: a text, reserved bytes, or bytes shown in hexadecimal.
DumpNode bytes_node(std::string key, const FieldInfo& field, std::span<const uint8_t> bytes);
