#pragma once
// How one field's value reads, in the text output and in JSON, by its FieldKind.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "formats/record_layout.h"
#include "readers/dump_node.h"

// What the fields of one record may refer to.
struct DumpContext {
  // The string area that Heap fields point into: the heap behind a parameter record, the
  // string area of a menu file. Empty when the record has none.
  std::span<const uint8_t> strings;
  // Show unused trailing table entries and reserved bytes that are zero.
  bool all = false;
  // Texts as their bytes (--raw), not as the board shows them.
  bool raw = false;
};

// How the bytes of a stored text are shown: as the board shows them, in code page 437, or
// as bytes, each byte from 0x80 up on its own.
enum class TextBytes { cp437, raw };

// A quoted text with the control characters escaped as \xNN; bytes from 0x80 up are their
// code page 437 characters, or escaped too when raw.
std::string shown_string(std::string_view bytes, TextBytes how);
// A JSON string literal; bytes from 0x80 up are their code page 437 characters, or when raw
// the characters U+0080 to U+00FF, so that no byte is lost.
std::string json_string(std::string_view bytes, TextBytes how = TextBytes::cp437);
// How the texts of a record are shown.
inline TextBytes text_bytes(const DumpContext& context) {
  return context.raw ? TextBytes::raw : TextBytes::cp437;
}

// A field that holds an integer of `width` bytes, shown by its kind.
DumpNode scalar_node(std::string key, const FieldInfo& field, int64_t value, size_t width,
                     const DumpContext& context);
// A field of raw bytes: a text, reserved bytes, or bytes shown in hexadecimal.
DumpNode bytes_node(std::string key, const FieldInfo& field, std::span<const uint8_t> bytes,
                    const DumpContext& context);
