// How one field's value reads, in the text output and in JSON, by its FieldKind.
#include "readers/value_format.h"

#include "core/ascii.h"
#include "core/console.h"
#include "core/cp437.h"
#include "core/value_parsers.h"
#include "formats/colour_table.h"
#include "formats/opus_priv.h"

namespace {

std::string lower_cased(std::string_view word) {
  std::string out(word);
  for (char& c : out) c = ascii_lower(c);
  return out;
}

uint64_t width_mask(size_t width) {
  return width >= 8 ? ~uint64_t{0} : (uint64_t{1} << (8 * width)) - 1;
}

std::string hex(uint64_t value, size_t width) {
  return cformat("0x%0*llX", static_cast<int>(width * 2), static_cast<unsigned long long>(value));
}

std::string number_text(int64_t value) {
  return std::to_string(value);
}

// The key letters of a key mask (1 to 8, then A to X), "" for none.
std::string key_letters(uint32_t mask) {
  std::string out;
  for (int bit = 0; bit < 32; ++bit) {
    if (!(mask & (1u << bit))) continue;
    out += bit < 8 ? static_cast<char>('1' + bit) : static_cast<char>('A' + bit - 8);
  }
  return out;
}

// A screen attribute in words: "lightgreen on blue, blink".
std::string foreground_name(uint8_t attribute) {
  return lower_cased(colour_name(attribute & COLOUR_FOREGROUND));
}
std::string background_name(uint8_t attribute) {
  return lower_cased(colour_name((attribute & COLOUR_BACKGROUND) >> COLOUR_BACKGROUND_SHIFT));
}

std::string colour_words(uint8_t attribute) {
  std::string out = foreground_name(attribute) + " on " + background_name(attribute);
  if (attribute & COLOUR_BLINK) out += ", blink";
  return out;
}

// The string at an offset of a string area, up to its NUL; `inside` false when the offset
// lies outside the area, `terminated` false when the area ends before a NUL.
struct AreaString {
  std::string text;
  bool inside = false;
  bool terminated = false;
};

AreaString string_at(std::span<const uint8_t> area, size_t offset) {
  AreaString s;
  if (offset >= area.size()) return s;
  s.inside = true;
  for (size_t i = offset; i < area.size(); ++i) {
    if (area[i] == 0) {
      s.terminated = true;
      break;
    }
    s.text.push_back(static_cast<char>(area[i]));
  }
  return s;
}

// The name a table gives a value, compared in the field's own width.
std::string_view choice_name(const FieldInfo& field, uint64_t raw) {
  for (const ValueName& v : field.names)
    if (v.value == raw) return v.name;
  return {};
}

DumpNode priv_node(std::string key, int64_t level) {
  std::string_view name = priv_level_name(static_cast<PrivLevel>(level));
  std::string shown =
      name.empty() ? number_text(level) : std::string(name) + " (" + number_text(level) + ")";
  std::string json = "{\"level\": " + number_text(level) +
                     ", \"name\": " + (name.empty() ? "null" : json_string(name)) + "}";
  return DumpNode::value(std::move(key), shown, json, level, std::string(name));
}

// The level an Opus privilege byte stands for: the one opus_priv_byte maps to it. 0xE0 is
// where hidden and every level without a byte of its own go.
DumpNode opus_priv_node(std::string key, uint64_t raw) {
  std::string_view name;
  for (const PrivName& p : PRIV_NAMES)
    if (opus_priv_byte(p.level) == raw) name = priv_level_name(p.level);
  std::string shown = (name.empty() ? "" : std::string(name) + " ") + "(" + hex(raw, 1) + ")";
  std::string json = "{\"value\": " + std::to_string(raw) +
                     ", \"name\": " + (name.empty() ? "null" : json_string(name)) + "}";
  return DumpNode::value(std::move(key), name.empty() ? hex(raw, 1) : shown, json,
                         static_cast<int64_t>(raw), std::string(name));
}

DumpNode choice_node(std::string key, const FieldInfo& field, int64_t value, uint64_t raw) {
  std::string_view name = choice_name(field, raw);
  // A value whose name is its number ("nodelist version 6") is shown once.
  std::string shown = name.empty() || name == number_text(value)
                          ? number_text(value)
                          : std::string(name) + " (" + number_text(value) + ")";
  std::string json = "{\"value\": " + number_text(value) +
                     ", \"name\": " + (name.empty() ? "null" : json_string(name)) + "}";
  return DumpNode::value(std::move(key), shown, json, value, std::string(name));
}

DumpNode bits_node(std::string key, const FieldInfo& field, uint64_t raw, size_t width) {
  std::string shown;
  std::string set;
  uint64_t named = 0;
  auto add = [&](std::string_view name) {
    if (!shown.empty()) shown += ", ";
    shown += name;
    if (!set.empty()) set += ", ";
    set += json_string(name);
  };
  for (const ValueName& v : field.names) {
    if (v.value != 0 && (raw & v.value) == v.value && (named & v.value) != v.value) {
      add(v.name);
      named |= v.value;
    }
  }
  for (uint64_t bit = 1; bit != 0 && bit <= raw; bit <<= 1)
    if ((raw & bit) && !(named & bit)) add(hex(bit, width));
  if (shown.empty()) shown = "none";
  shown += " (" + hex(raw, width) + ")";
  std::string json = "{\"value\": " + std::to_string(raw) + ", \"set\": [" + set + "]}";
  return DumpNode::value(std::move(key), shown, json, static_cast<int64_t>(raw));
}

DumpNode keys_node(std::string key, uint64_t raw) {
  std::string letters = key_letters(static_cast<uint32_t>(raw));
  std::string shown = letters.empty() ? "none" : letters;
  std::string json =
      "{\"mask\": " + std::to_string(raw) + ", \"keys\": " + json_string(letters) + "}";
  return DumpNode::value(std::move(key), shown, json, static_cast<int64_t>(raw), letters);
}

// A command key: the character itself, as a one-character text ("" for none).
DumpNode char_node(std::string key, uint64_t raw, TextBytes how) {
  std::string text;
  if (raw != 0) text.push_back(static_cast<char>(raw));
  return DumpNode::value(std::move(key), shown_string(text, how), json_string(text, how),
                         static_cast<int64_t>(raw), text);
}

// Drive bits: the letters of the drives set, then the bytes: "CDE (1C 00 00 00)".
DumpNode drives_node(std::string key, std::span<const uint8_t> bytes, std::string hex_bytes,
                     std::string json_bytes) {
  std::string letters;
  for (size_t bit = 0; bit < 26 && bit / 8 < bytes.size(); ++bit)
    if (bytes[bit / 8] & (1u << (bit % 8))) letters += static_cast<char>('A' + bit);
  std::string shown = (letters.empty() ? "none" : letters) + " (" + hex_bytes + ")";
  std::string json = "{\"bytes\": " + json_bytes + ", \"drives\": " + json_string(letters) + "}";
  return DumpNode::value(std::move(key), shown, json, 0, letters);
}

DumpNode colour_node(std::string key, uint64_t raw) {
  uint8_t a = static_cast<uint8_t>(raw);
  std::string json = "{\"value\": " + std::to_string(a) +
                     ", \"foreground\": " + json_string(foreground_name(a)) +
                     ", \"background\": " + json_string(background_name(a)) +
                     ", \"blink\": " + ((a & COLOUR_BLINK) ? "true" : "false") + "}";
  return DumpNode::value(std::move(key), colour_words(a) + " (" + hex(a, 1) + ")", json, a);
}

DumpNode heap_node(std::string key, uint64_t offset, const DumpContext& context) {
  AreaString s = string_at(context.strings, offset);
  std::string at = " @" + std::to_string(offset);
  if (!s.inside) {
    DumpNode node = DumpNode::value(
        std::move(key),
        "(outside the " + std::to_string(context.strings.size()) + "-byte string area)" + at,
        "{\"offset\": " + std::to_string(offset) + ", \"text\": null}",
        static_cast<int64_t>(offset));
    node.cut_short = true;
    return node;
  }
  TextBytes how = text_bytes(context);
  std::string shown = shown_string(s.text, how) + at + (s.terminated ? "" : " (not terminated)");
  std::string json = "{\"offset\": " + std::to_string(offset) +
                     ", \"text\": " + json_string(s.text, how) + "}";
  DumpNode node =
      DumpNode::value(std::move(key), shown, json, static_cast<int64_t>(offset), s.text);
  node.cut_short = !s.terminated;
  return node;
}

}  // namespace

std::string shown_string(std::string_view bytes, TextBytes how) {
  std::string out = "\"";
  for (char c : bytes) {
    auto u = static_cast<unsigned char>(c);
    if (u == '"') {
      out += "\\\"";
    } else if (u < 0x20 || u == 0x7F || (u >= 0x80 && how == TextBytes::raw)) {
      out += cformat("\\x%02X", u);
    } else if (u >= 0x80) {
      append_utf8(out, cp437_char(u));
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string json_string(std::string_view bytes, TextBytes how) {
  std::string out = "\"";
  for (char c : bytes) {
    auto u = static_cast<unsigned char>(c);
    switch (u) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (u < 0x20 || u == 0x7F) {
          out += cformat("\\u%04x", u);
        } else if (u >= 0x80) {
          append_utf8(out, how == TextBytes::raw ? char32_t{u} : cp437_char(u));
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

DumpNode scalar_node(std::string key, const FieldInfo& field, int64_t value, size_t width,
                     const DumpContext& context) {
  uint64_t raw = static_cast<uint64_t>(value) & width_mask(width);
  switch (field.kind) {
    case FieldKind::Hex:
    case FieldKind::Reserved:
      return DumpNode::value(std::move(key), hex(raw, width), std::to_string(raw),
                             static_cast<int64_t>(raw));
    case FieldKind::Heap:
      return heap_node(std::move(key), raw, context);
    case FieldKind::Priv:
      return priv_node(std::move(key), value);
    case FieldKind::OpusPriv:
      return opus_priv_node(std::move(key), raw);
    case FieldKind::Keys:
      return keys_node(std::move(key), raw);
    case FieldKind::Bits:
      return bits_node(std::move(key), field, raw, width);
    case FieldKind::Choice:
      return choice_node(std::move(key), field, value, raw);
    case FieldKind::Colour:
      return colour_node(std::move(key), raw);
    case FieldKind::Char:
      return char_node(std::move(key), raw, text_bytes(context));
    case FieldKind::Number:
    case FieldKind::Drives:
    case FieldKind::Text:
    case FieldKind::Bytes:
      break;
  }
  return DumpNode::value(std::move(key), number_text(value), number_text(value), value);
}

DumpNode bytes_node(std::string key, const FieldInfo& field, std::span<const uint8_t> bytes,
                    const DumpContext& context) {
  if (field.kind == FieldKind::Text) {
    std::string text;
    for (uint8_t b : bytes) {
      if (b == 0) break;
      text.push_back(static_cast<char>(b));
    }
    TextBytes how = text_bytes(context);
    return DumpNode::value(std::move(key), shown_string(text, how), json_string(text, how), 0,
                           text);
  }
  std::string shown;
  std::string json = "[";
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i > 0) {
      shown += ' ';
      json += ", ";
    }
    shown += cformat("%02X", bytes[i]);
    json += std::to_string(bytes[i]);
  }
  json += "]";
  if (field.kind == FieldKind::Drives) return drives_node(std::move(key), bytes, shown, json);
  return DumpNode::value(std::move(key), shown, json);
}
