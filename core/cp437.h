#pragma once
// Code page 437, the character set the board shows every text in, and the UTF-8 that host
// editors and terminals speak. Bytes below 0x80 are ASCII in both.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The character a byte from 0x80 up stands for on the board's screen.
char32_t cp437_char(uint8_t byte);
// The byte of a character from U+0080 up, or nothing when code page 437 has no place for it.
std::optional<uint8_t> cp437_byte(char32_t c);

void append_utf8(std::string& out, char32_t c);
// A code page 437 text in UTF-8: every byte from 0x80 up becomes its character, the rest
// stays as it is.
std::string cp437_to_utf8(std::string_view text);

// One UTF-8 sequence at the start of `text`: its character and length, or nothing when it is
// not well formed (cut short, overlong, a surrogate, beyond U+10FFFF).
struct Utf8Char {
  char32_t c;
  size_t length;
};
std::optional<Utf8Char> decode_utf8(std::string_view text);
