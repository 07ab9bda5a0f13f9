// Small operations on names, paths and texts: proper and upper case, trailing characters,
// whole-word comparison, DOS text-mode writes.
#include "core/text_ops.h"

#include "core/ascii.h"
#include "host/files.h"

std::string& proper_case(std::string& text) {
  // Any other character restarts a word, an apostrophe too: sysop's becomes Sysop'S.
  bool after_word_char = false;
  for (char& c : text) {
    c = after_word_char ? ascii_lower(c) : ascii_upper(c);
    after_word_char = is_ascii_letter(c) || is_ascii_digit(c);
  }
  return text;
}

std::string proper_cased(std::string_view text) {
  std::string copy(text);
  return proper_case(copy);
}

// Empty text stays empty, so an unset path does not turn into a lone backslash.
void add_trailing_char(std::string& text, char c) {
  if (!text.empty() && text.back() != c) text.push_back(c);
}

void drop_trailing_char(std::string& text, char c) {
  if (!text.empty() && text.back() == c) text.pop_back();
}

void drop_trailing_backslash(std::string& path) {
  if (!path.empty() && path.back() == '\\' && path.size() != 3) path.pop_back();
}

void drop_trailing_blanks(std::string& text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
}

size_t find_last_of(std::string_view text, std::string_view set) { return text.find_last_of(set); }

void write_formatted(host::OutputFile& file, std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  for (char c : text) {
    if (c == '\n') out.push_back('\r');
    out.push_back(c);
  }
  file.write(out);
}

std::string upper_cased(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = ascii_upper(c);
  return out;
}

bool same_word(std::string_view a, std::string_view b) {
  // Equal lengths make this a whole-word match and keep b[i] in range below.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
  return true;
}

std::string remove_quotes(std::string_view text) {
  if (text.empty() || text[0] != '"') return std::string(text);
  std::string value;
  for (size_t i = 1; i < text.size(); ++i) {
    if (text[i] != '"') {
      value.push_back(text[i]);
    } else if (i + 1 < text.size() && text[i + 1] == '"') {
      value.push_back('"');
      ++i;
    } else {
      break;
    }
  }
  return value;
}
