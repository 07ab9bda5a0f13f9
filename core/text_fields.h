#pragma once
// Lines of tab-separated fields in kelp's own text files (a backup set's CONTENTS, the commit
// record), with a reader of their own: a field escapes %, every control byte (tab, newline,
// CR, Ctrl-Z, NUL among them) and DEL as %XX, so any host name fits and no reader of text
// changes what was written. A file of such lines is read as bytes, never as a control file.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

std::string escaped_field(std::string_view text);
// Nothing when the text holds a byte that is never written unescaped, or a % that is not
// followed by two hex digits.
std::optional<std::string> unescaped_field(std::string_view text);
// One line: the fields escaped, separated by tabs, and its newline.
std::string field_line(std::initializer_list<std::string_view> fields);
// The same line added to the end of `text`, for a file of many lines made in one string.
void append_field_line(std::string& text, std::initializer_list<std::string_view> fields);

struct FieldLines {
  std::vector<std::vector<std::string>> lines;  // each well-formed line, its fields unescaped
  // The text stops inside a line (a file cut short as it was written); that part is not in
  // `lines`.
  bool cut = false;
  // The first line (counting from 1) that is not well formed; 0 when there is none. `lines`
  // holds the lines before it.
  size_t bad_line = 0;
};
// Reads the lines up to the first one that is not well formed.
FieldLines read_field_lines(std::string_view text);

// CRC-32 (the polynomial of zip and PNG), as eight lower-case hex digits: the checksum a file
// of lines carries of the lines before it.
std::string crc32_hex(std::string_view bytes);
