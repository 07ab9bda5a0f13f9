// One part of a control file written back from compiled values: its statements, and the
// forms a value must take so that its statement gives it back exactly.
#include "dump/ctl_part.h"

#include <algorithm>

#include "core/text_ops.h"
#include "readers/value_format.h"

namespace {

constexpr std::string_view INDENT = "  ";

bool is_blank(char c) {
  return c == ' ' || c == '\t';
}

// A name that the statements take as it stands: with a drive, or from the root.
bool looks_absolute(std::string_view path) {
  return (path.size() >= 2 && path[1] == ':') ||
         (!path.empty() && (path[0] == '\\' || path[0] == '/'));
}

bool has_drive(std::string_view path) {
  return path.size() >= 2 && path[1] == ':';
}

// The part of `path` below the system directory, when the statement may be written that
// way (the statement puts the system directory back in front).
std::optional<std::string> below_system_dir(std::string_view path, std::string_view sys_path,
                                            bool drop_backslash) {
  // The match is exact, letter case included, and the system directory itself gives nothing. With
  // "C:\MAX\" as system directory, "C:\MAX\MENUS\" leaves "MENUS\", and `drop_backslash` makes it
  // "MENUS".
  if (sys_path.empty() || path.size() <= sys_path.size() ||
      path.substr(0, sys_path.size()) != sys_path)
    return std::nullopt;
  std::string rest(path.substr(sys_path.size()));
  if (drop_backslash && rest.size() > 1 && rest.back() == '\\') rest.pop_back();
  // A remainder that looks absolute would not get the system directory put back in front. That
  // happens when `sys_path` has no closing backslash and the remainder starts with one.
  if (rest.empty() || looks_absolute(rest) || rest.back() == '\\') return std::nullopt;
  return rest;
}

bool one_word(TextForm form) {
  return form == TextForm::Word || form == TextForm::UpperWord || form == TextForm::FileWord ||
         form == TextForm::QualifiedWord || form == TextForm::DirWord;
}

}  // namespace

void CtlPart::line(std::string_view text_line) {
  text.append(text_line);
  text.push_back('\n');
}

void CtlPart::blank() {
  text.push_back('\n');
}

void CtlPart::statement(std::string_view field, std::string_view words) {
  // The added 1 is the newline. With the indent of two, the words may have up to 251 characters.
  if (INDENT.size() + words.size() + 1 > CTL_LINE_MAX) {
    keep(field, quoted(words), "the statement is longer than a control-file line");
  } else if (breaks_a_line(words)) {
    keep(field, quoted(words), "a control-file line cannot hold this character");
  } else {
    text.append(INDENT);
    line(words);
  }
}

void CtlPart::heap_statement(std::string_view field, std::string_view words, uint16_t offset) {
  // The lowest offset is noted at once, though the text is written later and may still end up as a
  // comment.
  first_heap_offset = std::min(first_heap_offset, offset);
  held_.push_back({offset, std::string(field), std::string(words)});
}

void CtlPart::numbered_heap_statement(std::string_view field, std::string_view words,
                                      uint16_t offset) {
  first_heap_offset = std::min(first_heap_offset, offset);
  statement(field, words);
}

void CtlPart::end_section() {
  // The sort is stable, so statements that share one text stay in the order they were given.
  std::stable_sort(held_.begin(), held_.end(),
                   [](const Held& a, const Held& b) { return a.offset < b.offset; });
  for (const Held& h : held_) statement(h.field, h.words);
  held_.clear();
  line("end");
}

bool CtlPart::opening(std::string_view field, std::string_view words) {
  // An opening line has no indent, so its words may have up to 253 characters.
  if (words.size() + 1 > CTL_LINE_MAX) {
    keep(field, quoted(words), "the line is longer than a control-file line");
    return false;
  }
  if (breaks_a_line(words)) {
    keep(field, quoted(words), "a control-file line cannot hold this character");
    return false;
  }
  line(words);
  return true;
}

// Counts one kept value however many comment lines it takes. Bytes that would break the line are
// shown in hexadecimal, a newline as \x0A.
void CtlPart::keep(std::string_view field, std::string_view value, std::string_view why) {
  ++kept;
  // The comment is one line whatever the value holds.
  std::string shown_value;
  for (char c : value) {
    if (breaks_a_line(std::string_view(&c, 1)))
      shown_value += cformat("\\x%02X", static_cast<unsigned char>(c));
    else
      shown_value += c;
  }
  std::string comment = std::string(field) + " = " + shown_value + ": " + std::string(why);
  // A long value goes on over further comment lines, each short enough for the reader.
  const size_t room = CTL_LINE_MAX - 1 - INDENT.size() - 2;
  // The room is 254 less the newline, the indent and "; ", which leaves 249. A comment of 300
  // characters becomes lines of 249 and 51.
  for (size_t at = 0; at < comment.size(); at += room)
    line(std::string(INDENT) + "; " + comment.substr(at, room));
}

bool breaks_a_line(std::string_view text) {
  // The length is given because the set itself contains a NUL, at which a plain literal would end.
  // 0x1A is the DOS end-of-file character.
  return text.find_first_of(std::string_view("\n\r\x1A\0", 4)) != std::string_view::npos;
}

void CtlPart::note(std::string_view text_line) {
  line(std::string(INDENT) + "; " + std::string(text_line));
}

namespace {

// Inside double quotes every double quote of the value is doubled.
std::string in_quotes(std::string_view value) {
  std::string out = "\"";
  for (char c : value) {
    out += c;
    if (c == '"') out += '"';
  }
  return out + "\"";
}

}  // namespace

Rendered render_text(std::string_view value, TextForm form, std::string_view sys_path) {
  if (value.empty()) return {std::nullopt, "no statement stores an empty text here"};
  if (breaks_a_line(value)) return {std::nullopt, "a control-file line cannot hold this character"};
  // In quotes, any other text comes back as it was.
  if (form == TextForm::Unquoted) return {in_quotes(value), {}};
  if (is_blank(value.front()))
    return {std::nullopt, "a statement's text cannot begin with a blank"};
  for (char c : value)
    if (one_word(form) && is_blank(c)) return {std::nullopt, "the statement takes one word"};
  if (form != TextForm::RestBlanks && form != TextForm::ProperCased && is_blank(value.back()))
    return {std::nullopt, "the statement drops trailing blanks"};

  switch (form) {
    case TextForm::Rest:
    case TextForm::RestBlanks:
    case TextForm::Word:
    case TextForm::Unquoted:
      return {std::string(value), {}};
    case TextForm::ProperCased:
      if (proper_cased(value) != value)
        return {std::nullopt, "the statement's text is stored proper-cased"};
      return {std::string(value), {}};
    case TextForm::UpperWord:
      if (upper_cased(value) != value) return {std::nullopt, "the statement upper-cases it"};
      return {std::string(value), {}};
    case TextForm::File:
    case TextForm::FileWord:
      if (!looks_absolute(value))
        return {std::nullopt, "the statement puts a relative name under the system directory"};
      return {below_system_dir(value, sys_path, false).value_or(std::string(value)), {}};
    case TextForm::Qualified:
    case TextForm::QualifiedWord:
      if (!sys_path.empty() && !has_drive(value))
        return {std::nullopt, "the statement gives a name without a drive the system drive"};
      return {below_system_dir(value, sys_path, false).value_or(std::string(value)), {}};
    case TextForm::Dir:
    case TextForm::DirWord:
      if (value.back() != '\\')
        return {std::nullopt, "the statement ends a directory with a backslash"};
      if (proper_cased(value) != value)
        return {std::nullopt, "the statement stores a directory proper-cased"};
      [[fallthrough]];
    case TextForm::RecordDir:
      if (!sys_path.empty() && !has_drive(value))
        return {std::nullopt,
                "given before the system path, which the statement now puts in front"};
      return {below_system_dir(value, sys_path, true).value_or(std::string(value)), {}};
  }
  return {std::nullopt, {}};
}

// Bits 0 to 7 give digits and bits 8 to 31 give letters, so 0x101 becomes "1A".
std::string key_letters(uint32_t mask) {
  std::string out;
  for (int bit = 0; bit < 32; ++bit)
    if (mask & (1u << bit))
      out += bit < 8 ? static_cast<char>('1' + bit) : static_cast<char>('A' + bit - 8);
  return out;
}

// The slash and keys appear only for a lock that is not zero: 0x101 adds "/1A". Capitalising by
// arithmetic needs a name that begins with a lower-case letter.
std::optional<std::string> priv_words(int16_t level, uint32_t lock) {
  std::string_view name = priv_level_name(level);
  if (name.empty()) return std::nullopt;
  std::string words(name);
  words[0] = static_cast<char>(words[0] - 'a' + 'A');
  if (lock != 0) words += "/" + key_letters(lock);
  return words;
}

std::string quoted(std::string_view text) {
  return shown_string(text, TextBytes::raw);
}

// The offset may point into the middle of a text and then gives its end, which is how two values
// can share bytes. An offset at or past the end never enters the loop.
std::optional<std::string> area_string(std::span<const uint8_t> area, uint16_t offset) {
  std::string text;
  for (size_t i = offset; i < area.size(); ++i) {
    if (area[i] == 0) return text;
    text.push_back(static_cast<char>(area[i]));
  }
  return std::nullopt;
}
