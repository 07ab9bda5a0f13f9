/*
 * Packs text into separator-delimited lines and takes it apart again. A line must be split first
 * and its parts unescaped afterwards, or a restored tab would count as a separator.
 */
#include "core/text_fields.h"

std::string escaped_field(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '%')
      out += "%25";
    else if (c == '\t')
      out += "%09";
    else if (c == '\n')
      out += "%0A";
    else
      out += c;
  }
  return out;
}

// Decodes in one pass, so %2509 comes back as the text %09, not as a tab.
std::string unescaped_field(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    std::string_view code = text.substr(i, 3);
    if (code == "%25")
      out += '%';
    else if (code == "%09")
      out += '\t';
    else if (code == "%0A")
      out += '\n';
    else {
      out += text[i];
      continue;
    }
    i += 2;
  }
  return out;
}

std::vector<std::string> split_fields(std::string_view text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t end = text.find(separator, start);
    // Without a further separator the length exceeds what is left, and substr cuts it to the rest;
    // a trailing separator yields a last empty part.
    parts.emplace_back(text.substr(start, end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}
