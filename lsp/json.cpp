// The language server's JSON: reading any bytes safely, writing valid UTF-8 JSON.
#include "lsp/json.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Deeper nesting than any message of the protocol has is refused, so that no input can
// exhaust the stack.
constexpr int MAX_DEPTH = 64;

struct Reader {
  std::string_view text;
  size_t pos = 0;

  void blanks() {
    while (pos < text.size() &&
           (text[pos] == ' ' || text[pos] == '\t' || text[pos] == '\n' || text[pos] == '\r'))
      ++pos;
  }
  bool take(char c) {
    blanks();
    if (pos < text.size() && text[pos] == c) {
      ++pos;
      return true;
    }
    return false;
  }
  bool word(std::string_view w) {
    if (text.substr(pos, w.size()) != w) return false;
    pos += w.size();
    return true;
  }

  std::optional<Json> value(int depth) {
    if (depth > MAX_DEPTH) return std::nullopt;
    blanks();
    if (pos >= text.size()) return std::nullopt;
    char c = text[pos];
    if (c == '{') return members(depth);
    if (c == '[') return elements(depth);
    if (c == '"') {
      std::optional<std::string> s = string();
      if (!s) return std::nullopt;
      return Json(std::move(*s));
    }
    if (word("true")) return Json(true);
    if (word("false")) return Json(false);
    if (word("null")) return Json(nullptr);
    return number();
  }

  std::optional<Json> members(int depth) {
    ++pos;
    JsonObject out;
    if (take('}')) return Json(std::move(out));
    do {
      blanks();
      if (pos >= text.size() || text[pos] != '"') return std::nullopt;
      std::optional<std::string> name = string();
      if (!name || !take(':')) return std::nullopt;
      std::optional<Json> v = value(depth + 1);
      if (!v) return std::nullopt;
      out.emplace_back(std::move(*name), std::move(*v));
    } while (take(','));
    if (!take('}')) return std::nullopt;
    return Json(std::move(out));
  }

  std::optional<Json> elements(int depth) {
    ++pos;
    JsonArray out;
    if (take(']')) return Json(std::move(out));
    do {
      std::optional<Json> v = value(depth + 1);
      if (!v) return std::nullopt;
      out.push_back(std::move(*v));
    } while (take(','));
    if (!take(']')) return std::nullopt;
    return Json(std::move(out));
  }

  std::optional<Json> number() {
    size_t start = pos;
    if (pos < text.size() && text[pos] == '-') ++pos;
    auto digits = [&] {
      size_t from = pos;
      while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') ++pos;
      return pos > from;
    };
    if (!digits()) return std::nullopt;
    if (pos < text.size() && text[pos] == '.') {
      ++pos;
      if (!digits()) return std::nullopt;
    }
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
      ++pos;
      if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
      if (!digits()) return std::nullopt;
    }
    std::string digits_text(text.substr(start, pos - start));
    double n = std::strtod(digits_text.c_str(), nullptr);
    if (!std::isfinite(n)) return std::nullopt;
    return Json(n);
  }

  std::optional<unsigned> hex4() {
    if (pos + 4 > text.size()) return std::nullopt;
    unsigned v = 0;
    for (int i = 0; i < 4; ++i) {
      char c = text[pos++];
      v <<= 4;
      if (c >= '0' && c <= '9') v |= unsigned(c - '0');
      else if (c >= 'a' && c <= 'f') v |= unsigned(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F') v |= unsigned(c - 'A' + 10);
      else return std::nullopt;
    }
    return v;
  }

  static void put_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
      out += char(c);
    } else if (c < 0x800) {
      out += char(0xC0 | (c >> 6));
      out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += char(0xE0 | (c >> 12));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    } else {
      out += char(0xF0 | (c >> 18));
      out += char(0x80 | ((c >> 12) & 0x3F));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    }
  }

  std::optional<std::string> string() {
    ++pos;
    std::string out;
    while (pos < text.size()) {
      char c = text[pos++];
      if (c == '"') return out;
      if (static_cast<unsigned char>(c) < 0x20) return std::nullopt;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (pos >= text.size()) return std::nullopt;
      char e = text[pos++];
      switch (e) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          std::optional<unsigned> u = hex4();
          if (!u) return std::nullopt;
          char32_t c32 = *u;
          // A surrogate pair makes one character; a lone half stands for U+FFFD.
          if (c32 >= 0xD800 && c32 < 0xDC00 && text.substr(pos, 2) == "\\u") {
            size_t back = pos;
            pos += 2;
            std::optional<unsigned> low = hex4();
            if (low && *low >= 0xDC00 && *low < 0xE000) {
              c32 = 0x10000 + ((c32 - 0xD800) << 10) + (*low - 0xDC00);
            } else {
              pos = back;
            }
          }
          if (c32 >= 0xD800 && c32 < 0xE000) c32 = 0xFFFD;
          put_utf8(out, c32);
          break;
        }
        default: return std::nullopt;
      }
    }
    return std::nullopt;
  }
};

// The length of the valid UTF-8 sequence at text[i], or 0.
size_t utf8_length(std::string_view text, size_t i) {
  unsigned char c = static_cast<unsigned char>(text[i]);
  size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
  if (n == 0 || i + n > text.size()) return 0;
  for (size_t k = 1; k < n; ++k)
    if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 0;
  if (n == 2 && c < 0xC2) return 0;
  return n;
}

void write_string(std::string& out, std::string_view s) {
  out += '"';
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += char(c);
      ++i;
    } else if (c == '\n') {
      out += "\\n";
      ++i;
    } else if (c == '\t') {
      out += "\\t";
      ++i;
    } else if (c < 0x20 || c == 0x7F) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", unsigned(c));
      out += buf;
      ++i;
    } else if (c < 0x80) {
      out += char(c);
      ++i;
    } else if (size_t n = utf8_length(s, i)) {
      out.append(s.substr(i, n));
      i += n;
    } else {
      out += "\\ufffd";  // a byte that is not UTF-8 would make the message unreadable
      ++i;
    }
  }
  out += '"';
}

void write_value(std::string& out, const Json& v) {
  if (v.is_null()) {
    out += "null";
  } else if (const bool* b = v.boolean()) {
    out += *b ? "true" : "false";
  } else if (const double* n = v.number()) {
    char buf[32];
    if (*n == std::floor(*n) && std::fabs(*n) < 1e15) {
      std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(*n));
    } else {
      std::snprintf(buf, sizeof buf, "%.17g", *n);
    }
    out += buf;
  } else if (const std::string* s = v.string()) {
    write_string(out, *s);
  } else if (const JsonArray* a = v.array()) {
    out += '[';
    for (size_t i = 0; i < a->size(); ++i) {
      if (i > 0) out += ',';
      write_value(out, (*a)[i]);
    }
    out += ']';
  } else if (const JsonObject* o = v.object()) {
    out += '{';
    for (size_t i = 0; i < o->size(); ++i) {
      if (i > 0) out += ',';
      write_string(out, (*o)[i].first);
      out += ':';
      write_value(out, (*o)[i].second);
    }
    out += '}';
  }
}

}  // namespace

const Json* Json::get(std::string_view name) const {
  const JsonObject* o = object();
  if (o == nullptr) return nullptr;
  for (const auto& [k, v] : *o)
    if (k == name) return &v;
  return nullptr;
}

std::string Json::text(std::string_view name, std::string_view fallback) const {
  const Json* v = get(name);
  if (v != nullptr) {
    if (const std::string* s = v->string()) return *s;
  }
  return std::string(fallback);
}

std::optional<int> Json::integer(std::string_view name) const {
  const Json* v = get(name);
  if (v == nullptr || v->number() == nullptr) return std::nullopt;
  double n = *v->number();
  if (n != std::floor(n) || n < -2147483648.0 || n > 2147483647.0) return std::nullopt;
  return static_cast<int>(n);
}

std::optional<Json> parse_json(std::string_view text) {
  Reader r{text};
  std::optional<Json> v = r.value(0);
  if (!v) return std::nullopt;
  r.blanks();
  if (r.pos != text.size()) return std::nullopt;
  return v;
}

std::string write_json(const Json& value) {
  std::string out;
  write_value(out, value);
  return out;
}
