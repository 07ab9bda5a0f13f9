// The sections, definitions and name references of a control file's text, as the reader
// would meet them.
#include "lsp/board_outline.h"

#include <algorithm>

#include "core/control_file_reader.h"
#include "core/control_language.h"
#include "core/text_ops.h"
#include "core/verb_table.h"

namespace {

bool is_delimiter(char c) { return WORD_DELIMITERS.find(c) != std::string_view::npos; }

// The words of the statements outside sections that open one.
bool opens_section(std::string_view word) {
  return group_opened_by(word) != nullptr;
}

// The word at a place of the statement words, or null.
const LineWord* word_at(const std::vector<LineWord>& words, size_t n) {
  return n < words.size() ? &words[n] : nullptr;
}

void add_reference(FileOutline& out, NameKind kind, const LineWord* w, int line) {
  if (w == nullptr) return;
  out.references.push_back({kind, std::string(w->text), line, w->start, w->end});
}

// The names a statement of a section refers to.
void references_of(FileOutline& out, const Section& s, std::string_view line, int number) {
  std::vector<LineWord> w = statement_words(s.group, line);
  if (w.empty() || s.group == nullptr) return;
  std::string_view group = s.group->name;
  std::string_view first = w[0].text;
  auto is = [&](size_t n, std::string_view word) {
    return n < w.size() && same_word(w[n].text, word);
  };
  if (group == "Menu section") {
    if (same_word(first, "display_menu")) add_reference(out, NameKind::menu, word_at(w, 1), number);
  } else if (group == "Area section") {
    if (same_word(first, "msgmenuname") || same_word(first, "filemenuname"))
      add_reference(out, NameKind::menu, word_at(w, 1), number);
  } else if (group == "Session section") {
    if ((is(0, "first") || is(0, "edit")) && is(1, "menu"))
      add_reference(out, NameKind::menu, word_at(w, 2), number);
    if (is(0, "comment")) add_reference(out, NameKind::area, word_at(w, 2), number);
    if (is(0, "first") && (is(1, "message") || is(1, "file")))
      add_reference(out, NameKind::area, word_at(w, 3), number);
    if (is(0, "highest") && (is(1, "msgarea") || is(1, "filearea")))
      add_reference(out, NameKind::area, word_at(w, 2), number);
    if (is(0, "menu") && is(1, "path") && w.size() > 2) out.menu_path = std::string(w[2].text);
  }
}

}  // namespace

std::vector<LineWord> line_words(std::string_view line) {
  std::vector<LineWord> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && is_delimiter(line[i])) ++i;
    if (i >= line.size()) break;
    size_t start = i;
    while (i < line.size() && !is_delimiter(line[i])) ++i;
    out.push_back({line.substr(start, i - start), start, i});
  }
  return out;
}

std::vector<std::string_view> text_lines(std::string_view text) {
  std::vector<std::string_view> out;
  size_t start = 0;
  for (;;) {
    size_t nl = text.find('\n', start);
    std::string_view line = text.substr(start, nl == std::string_view::npos ? nl : nl - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    out.push_back(line);
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return out;
}

std::string cleaned_line(std::string_view line) {
  std::string s(line);
  clean_ctl_line(s);
  return s;
}

bool is_prefix_word(const LanguageGroup* group, std::string_view word) {
  return group != nullptr && std::ranges::any_of(group->prefixes, [&](std::string_view p) {
           return same_word(p, word);
         });
}

std::vector<LineWord> statement_words(const LanguageGroup* group, std::string_view line) {
  std::vector<LineWord> words = line_words(line);
  if (group == nullptr) return words;
  // A menu line's verb is a statement even where it is also a modifier's word ("local" is
  // both); a verb stops the prefixes.
  bool menu = group->name == "Menu section";
  VerbTable verbs = unsorted_verb_table();
  size_t n = 0;
  while (n + 1 < words.size() && is_prefix_word(group, words[n].text)) {
    if (menu && std::ranges::any_of(verbs.verbs, [&](const Verb& v) {
          return same_word(v.name, words[n].text);
        }))
      break;
    ++n;
  }
  words.erase(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(n));
  return words;
}

FileOutline outline_of(std::string_view text) {
  FileOutline out;
  std::vector<std::string_view> lines = text_lines(text);
  out.section_of_line.assign(lines.size(), -1);
  int open = -1;
  for (size_t i = 0; i < lines.size(); ++i) {
    int number = static_cast<int>(i);
    if (open >= 0) {
      Section& s = out.sections[static_cast<size_t>(open)];
      out.section_of_line[i] = open;
      // A skipped block's lines are not cleaned: only a first word "end" ends it.
      std::string line = s.group == nullptr ? std::string(lines[i]) : cleaned_line(lines[i]);
      std::vector<LineWord> w = line_words(line);
      if (!w.empty() && same_word(w[0].text, "end")) {
        s.last_line = number;
        open = -1;
        continue;
      }
      if (s.group != nullptr) references_of(out, s, line, number);
      s.last_line = number;
      continue;
    }
    std::string line = cleaned_line(lines[i]);
    std::vector<LineWord> w = line_words(line);
    if (w.empty()) continue;
    if (same_word(w[0].text, "include")) {
      add_reference(out, NameKind::include, word_at(w, 1), number);
      continue;
    }
    bool skip = same_word(w[0].text, "section");
    if (!skip && !opens_section(w[0].text)) continue;
    Section s;
    s.group = skip ? nullptr : group_opened_by(w[0].text);
    s.opener = std::string(w[0].text);
    bool area = same_word(w[0].text, "area");
    for (size_t k = 1; k < w.size() && (!area || k < 2); ++k) {
      // The places of the names hold in the original line too: the cleaned line begins it.
      s.names.push_back({{}, w[k].start, w[k].end});
      s.name_texts.emplace_back(w[k].text);
    }
    s.first_line = s.last_line = number;
    open = static_cast<int>(out.sections.size());
    out.sections.push_back(std::move(s));
    out.section_of_line[i] = open;
  }
  return out;
}
