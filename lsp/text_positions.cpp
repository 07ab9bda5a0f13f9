// File URIs and UTF-16 columns.
#include "lsp/text_positions.h"

namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The bytes of the UTF-8 sequence that begins with `lead`, 1 for a byte that begins none.
size_t sequence_length(unsigned char lead) {
  if (lead >= 0xF0 && lead < 0xF8) return 4;
  if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
  if (lead >= 0xC2) return 2;
  return 1;
}

}  // namespace

std::optional<std::string> path_of_uri(std::string_view uri) {
  constexpr std::string_view SCHEME = "file://";
  if (!uri.starts_with(SCHEME)) return std::nullopt;
  uri.remove_prefix(SCHEME.size());
  // file://host/path: only the local host is ours.
  size_t slash = uri.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  std::string_view authority = uri.substr(0, slash);
  if (!authority.empty() && authority != "localhost") return std::nullopt;
  uri.remove_prefix(slash);
  std::string out;
  for (size_t i = 0; i < uri.size(); ++i) {
    if (uri[i] == '%' && i + 2 < uri.size() + 0 && hex_value(uri[i + 1]) >= 0 &&
        hex_value(uri[i + 2]) >= 0) {
      char c = static_cast<char>(hex_value(uri[i + 1]) * 16 + hex_value(uri[i + 2]));
      if (c == '\0') return std::nullopt;
      out += c;
      i += 2;
    } else if (uri[i] == '?' || uri[i] == '#') {
      break;
    } else {
      out += uri[i];
    }
  }
  return out;
}

std::string uri_of_path(std::string_view path) {
  static constexpr char HEX[] = "0123456789ABCDEF";
  std::string out = "file://";
  for (char ch : path) {
    unsigned char c = static_cast<unsigned char>(ch);
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                 c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
    if (plain) {
      out += ch;
    } else {
      out += '%';
      out += HEX[c >> 4];
      out += HEX[c & 15];
    }
  }
  return out;
}

int utf16_column(std::string_view line, size_t byte_offset) {
  int column = 0;
  for (size_t i = 0; i < line.size() && i < byte_offset;) {
    size_t n = sequence_length(static_cast<unsigned char>(line[i]));
    if (i + n > line.size()) n = 1;
    column += n == 4 ? 2 : 1;
    i += n;
  }
  return column;
}

size_t byte_offset(std::string_view line, int utf16_column) {
  int column = 0;
  size_t i = 0;
  while (i < line.size() && column < utf16_column) {
    size_t n = sequence_length(static_cast<unsigned char>(line[i]));
    if (i + n > line.size()) n = 1;
    column += n == 4 ? 2 : 1;
    i += n;
  }
  return i;
}
