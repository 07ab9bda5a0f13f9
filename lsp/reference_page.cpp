// The statements' reference text, taken from the control language's manual page.
#include "lsp/reference_page.h"

#include <map>
#include <regex>

#include "core/text_ops.h"

namespace {

struct PageEntry {
  // The statement's forms as the page writes them: the bold words of each form, in order.
  std::vector<std::vector<std::string>> forms;
  std::string head_roff;
  std::string body_roff;
  ReferenceEntry text;
};

ReferenceEntry entry_text(const PageEntry& e);

struct PagePart {
  std::string introduction;
  std::vector<PageEntry> entries;
};

std::vector<std::string_view> page_lines(std::string_view text) {
  std::vector<std::string_view> out;
  while (!text.empty()) {
    size_t nl = text.find('\n');
    out.push_back(text.substr(0, nl));
    text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
  }
  return out;
}

// The characters of an escape after the backslash, and what they stand for.
struct Escape {
  std::string_view code;
  std::string_view text;
};
constexpr Escape ESCAPES[] = {{"-", "-"}, {"e", "\\"}, {"(lq", "\u201c"}, {"(rq", "\u201d"},
                              {"&", ""},  {"(em", "\u2014"}, {"(aq", "'"}, {"`", "`"}};

// Text with the font escapes as Markdown, or as nothing when `plain`.
std::string inline_text(std::string_view roff, bool plain) {
  std::string out;
  bool open_bold = false, open_italic = false;
  auto close = [&] {
    if (open_bold && !plain) out += "**";
    if (open_italic && !plain) out += "*";
    open_bold = open_italic = false;
  };
  for (size_t i = 0; i < roff.size(); ++i) {
    if (roff[i] != '\\' || i + 1 >= roff.size()) {
      out += roff[i];
      continue;
    }
    std::string_view rest = roff.substr(i + 1);
    if (rest.starts_with("fB") || rest.starts_with("fI") || rest.starts_with("fR") ||
        rest.starts_with("fP")) {
      close();
      if (rest[1] == 'B') {
        open_bold = true;
        if (!plain) out += "**";
      } else if (rest[1] == 'I') {
        open_italic = true;
        if (!plain) out += "*";
      }
      i += 2;
      continue;
    }
    bool known = false;
    for (const Escape& e : ESCAPES) {
      if (rest.starts_with(e.code)) {
        out += e.text;
        i += e.code.size();
        known = true;
        break;
      }
    }
    if (!known) out += rest[0], ++i;
  }
  close();
  return out;
}

// The words of a macro line's arguments (".IR a b" gives a and b); double quotes group.
std::vector<std::string> macro_arguments(std::string_view line) {
  std::vector<std::string> out;
  size_t i = line.find(' ');
  while (i != std::string_view::npos && i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    if (i >= line.size()) break;
    std::string word;
    if (line[i] == '"') {
      size_t end = line.find('"', i + 1);
      word = std::string(line.substr(i + 1, end == std::string_view::npos ? end : end - i - 1));
      i = end == std::string_view::npos ? end : end + 1;
    } else {
      size_t end = line.find(' ', i);
      word = std::string(line.substr(i, end == std::string_view::npos ? end : end - i));
      i = end;
    }
    out.push_back(word);
  }
  return out;
}

// One line of the page in Markdown; `plain` drops the emphasis.
std::string markdown_line(std::string_view line, bool plain) {
  std::string b = plain ? "" : "**", it = plain ? "" : "*";
  auto fonts = [&](std::string_view macro) -> std::pair<std::string, std::string> {
    auto mark = [&](char f) { return f == 'B' ? b : f == 'I' ? it : std::string(); };
    return {mark(macro[0]), macro.size() > 1 ? mark(macro[1]) : mark(macro[0])};
  };
  for (std::string_view macro : {".BR ", ".IR ", ".RI ", ".RB ", ".BI ", ".IB ", ".B ", ".I "}) {
    if (!line.starts_with(macro)) continue;
    auto [first, second] = fonts(macro.substr(1, macro.size() - 2));
    std::string out;
    std::vector<std::string> args = macro_arguments(line);
    for (size_t k = 0; k < args.size(); ++k) {
      const std::string& mark = k % 2 == 0 ? first : second;
      out += mark + inline_text(args[k], true) + mark;
    }
    return out;
  }
  return inline_text(line, plain);
}

// A stretch of page lines in Markdown: paragraphs joined, .nf blocks as code.
std::string render(std::span<const std::string_view> lines, bool plain) {
  std::string out;
  bool in_block = false;
  for (std::string_view line : lines) {
    if (line.starts_with(".nf")) {
      in_block = true;
      out += plain ? "\n" : "\n```\n";
      continue;
    }
    if (line.starts_with(".fi")) {
      in_block = false;
      out += plain ? "\n" : "```\n";
      continue;
    }
    if (in_block) {
      out += inline_text(line, true) + "\n";
      continue;
    }
    if (line.starts_with(".PP") || line.starts_with(".TP")) {
      out += "\n\n";
      continue;
    }
    if (line.starts_with(".")) {
      bool font_macro = line.size() > 2 && (line[1] == 'B' || line[1] == 'I' || line[1] == 'R') &&
                        (line[2] == ' ' || line[3] == ' ');
      if (!font_macro) continue;
    }
    std::string text = markdown_line(line, plain);
    // Punctuation that a font macro puts after a word joins it.
    bool joins = !text.empty() && (text[0] == ',' || text[0] == '.' || text[0] == ';' ||
                                   text[0] == ')' || text[0] == ':');
    if (!out.empty() && out.back() != '\n' && !joins) out += ' ';
    out += text;
  }
  return out;
}

std::string trimmed(std::string s) {
  size_t a = s.find_first_not_of(" \n");
  size_t b = s.find_last_not_of(" \n");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// The bold words of each comma-separated form of an entry's head line.
std::vector<std::vector<std::string>> forms_of(std::string_view head) {
  std::vector<std::vector<std::string>> out(1);
  static const std::regex bold(R"(\\fB([^\\]+)\\fR|(,))");
  std::string h(head);
  for (auto it = std::sregex_iterator(h.begin(), h.end(), bold); it != std::sregex_iterator();
       ++it) {
    if ((*it)[2].matched) {
      if (!out.back().empty()) out.emplace_back();
    } else {
      out.back().push_back(inline_text((*it)[1].str(), true));
    }
  }
  if (out.back().empty()) out.pop_back();
  return out;
}

const std::map<std::string, PagePart, std::less<>>& page_parts() {
  static const std::map<std::string, PagePart, std::less<>> parts = [] {
    std::map<std::string, PagePart, std::less<>> out;
    std::vector<std::string_view> lines = page_lines(CONTROL_LANGUAGE_PAGE);
    PagePart* part = nullptr;
    std::vector<std::string_view> intro;
    for (size_t i = 0; i < lines.size(); ++i) {
      std::string_view line = lines[i];
      if (line.starts_with(".SS ") || line.starts_with(".SH ")) {
        if (part != nullptr && part->entries.empty()) part->introduction = trimmed(render(intro, false));
        part = line.starts_with(".SS ") ? &out[std::string(line.substr(4))] : nullptr;
        intro.clear();
        continue;
      }
      if (part == nullptr) continue;
      if (line.starts_with(".TP") && i + 1 < lines.size()) {
        if (part->entries.empty()) part->introduction = trimmed(render(intro, false));
        PageEntry e;
        e.head_roff = std::string(lines[++i]);
        e.forms = forms_of(e.head_roff);
        size_t j = i + 1;
        while (j < lines.size() && !lines[j].starts_with(".TP") && !lines[j].starts_with(".PP") &&
               !lines[j].starts_with(".SS") && !lines[j].starts_with(".SH")) {
          e.body_roff += std::string(lines[j]) + "\n";
          ++j;
        }
        i = j - 1;
        e.text = entry_text(e);
        part->entries.push_back(std::move(e));
        continue;
      }
      if (part->entries.empty()) intro.push_back(line);
    }
    return out;
  }();
  return parts;
}

// How many of the line's words, from the first, a form names in order (its last word may be
// a value word the form leaves to the line).
size_t fit(const std::vector<std::string>& form, std::span<const std::string_view> words) {
  size_t n = 0;
  while (n < form.size() && n < words.size() && same_word(form[n], words[n])) ++n;
  return n;
}

ReferenceEntry entry_text(const PageEntry& e) {
  ReferenceEntry out;
  std::vector<std::string_view> head{e.head_roff};
  out.head = trimmed(render(head, false));
  std::vector<std::string_view> body = page_lines(e.body_roff);
  out.body = trimmed(render(body, false));
  std::string plain = trimmed(render(body, true));
  out.summary = plain.substr(0, plain.find('\n'));
  static const std::regex field(R"(\*([a-z][a-z0-9]*(_[a-z0-9]+)+|flags2?)\*)");
  for (auto it = std::sregex_iterator(out.body.begin(), out.body.end(), field);
       it != std::sregex_iterator(); ++it) {
    std::string f = (*it)[1].str();
    if (std::find(out.fields.begin(), out.fields.end(), f) == out.fields.end())
      out.fields.push_back(f);
  }
  static const std::regex default_value(R"([Dd]efault ([^,;.)]+))");
  std::smatch m;
  if (std::regex_search(plain, m, default_value)) out.default_value = m[1].str();
  return out;
}

}  // namespace

const ReferenceEntry* reference_for(std::string_view part,
                                            std::span<const std::string_view> words) {
  auto it = page_parts().find(part);
  if (it == page_parts().end() || words.empty()) return nullptr;
  const PageEntry* best = nullptr;
  size_t best_fit = 0;
  for (const PageEntry& e : it->second.entries) {
    for (const std::vector<std::string>& form : e.forms) {
      size_t f = fit(form, words);
      if (f > best_fit) {
        best_fit = f;
        best = &e;
      }
    }
  }
  return best == nullptr ? nullptr : &best->text;
}

const ReferenceEntry* reference_without_keyword(std::string_view part) {
  auto it = page_parts().find(part);
  if (it == page_parts().end()) return nullptr;
  for (const PageEntry& e : it->second.entries)
    if (e.forms.empty()) return &e.text;
  return nullptr;
}

std::string part_introduction(std::string_view part) {
  auto it = page_parts().find(part);
  return it == page_parts().end() ? std::string() : it->second.introduction;
}
