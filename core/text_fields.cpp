// The escaped lines of kelp's own files: the writer and the one reader of them.
#include "core/text_fields.h"

#include <array>

namespace {

bool escaped_byte(unsigned char c) {
  return c < 0x20 || c == 0x7F || c == '%';
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

void append_escaped(std::string& out, std::string_view text) {
  static constexpr char HEX[] = "0123456789ABCDEF";
  for (char c : text) {
    unsigned char u = static_cast<unsigned char>(c);
    if (escaped_byte(u)) {
      const char escape[] = {'%', HEX[u >> 4], HEX[u & 15]};
      out.append(escape, sizeof escape);
    } else {
      out += c;
    }
  }
}

}  // namespace

std::string escaped_field(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  append_escaped(out, text);
  return out;
}

std::optional<std::string> unescaped_field(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char u = static_cast<unsigned char>(text[i]);
    if (u != '%') {
      if (escaped_byte(u)) return std::nullopt;
      out += text[i];
      continue;
    }
    if (i + 2 >= text.size()) return std::nullopt;
    int high = hex_value(text[i + 1]);
    int low = hex_value(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return out;
}

std::string field_line(std::initializer_list<std::string_view> fields) {
  std::string line;
  append_field_line(line, fields);
  return line;
}

void append_field_line(std::string& text, std::initializer_list<std::string_view> fields) {
  bool first = true;
  for (std::string_view f : fields) {
    if (!first) text += '\t';
    first = false;
    append_escaped(text, f);
  }
  text += '\n';
}

FieldLines read_field_lines(std::string_view text) {
  FieldLines read;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      read.cut = true;
      return read;
    }
    std::string_view line = text.substr(start, end - start);
    std::vector<std::string> fields;
    for (size_t from = 0;;) {
      size_t tab = line.find('\t', from);
      std::optional<std::string> field = unescaped_field(line.substr(from, tab - from));
      if (!field) {
        read.bad_line = read.lines.size() + 1;
        return read;
      }
      fields.push_back(std::move(*field));
      if (tab == std::string_view::npos) break;
      from = tab + 1;
    }
    read.lines.push_back(std::move(fields));
    start = end + 1;
  }
  return read;
}

std::string crc32_hex(std::string_view bytes) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  uint32_t crc = 0xFFFFFFFFu;
  for (char ch : bytes) crc = table[(crc ^ static_cast<unsigned char>(ch)) & 0xFF] ^ (crc >> 8);
  crc ^= 0xFFFFFFFFu;
  static constexpr char HEX[] = "0123456789abcdef";
  std::string out(8, '0');
  for (int i = 7; i >= 0; --i, crc >>= 4) out[static_cast<size_t>(i)] = HEX[crc & 15];
  return out;
}
