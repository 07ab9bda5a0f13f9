// Completion, hover, definitions, symbols and quick fixes over a control file's text, with
// the board's names from the last compile.
#include "lsp/language_features.h"

#include <algorithm>
#include <regex>

#include "formats/colour_table.h"
#include "core/control_language.h"
#include "core/text_ops.h"
#include "core/value_parsers.h"
#include "core/verb_table.h"
#include "host/editor_texts.h"
#include "host/files.h"
#include "host/host_path.h"
#include "lsp/reference_page.h"
#include "lsp/statement_facts.h"
#include "lsp/stored_lines.h"
#include "lsp/text_positions.h"

namespace {

// The protocol's kinds of completion items and symbols used here.
constexpr int ITEM_KEYWORD = 14, ITEM_FUNCTION = 3, ITEM_VALUE = 12, ITEM_COLOR = 16,
              ITEM_REFERENCE = 18, ITEM_ENUM_MEMBER = 20;
constexpr int SYMBOL_NAMESPACE = 3, SYMBOL_STRUCT = 23, SYMBOL_FUNCTION = 12,
              SYMBOL_STRING = 15;

std::string lowered(std::string_view w) {
  std::string out(w);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

const Verb* verb_named(std::string_view word) {
  static const VerbTable verbs = unsorted_verb_table();
  for (const Verb& v : verbs.verbs)
    if (same_word(v.name, word)) return &v;
  return nullptr;
}

std::string verb_summary(const Verb& v) {
  return "menu command " + std::to_string(v.number) +
         (verb_takes_argument(v.number) ? ", takes an argument word" : "");
}

// Where a menu or an area is defined on the board: its file, section and name.
struct Definition {
  const BoardFile* file = nullptr;
  const Section* section = nullptr;
  size_t name_index = 0;
};

// The board's files as the last compile read them; the document asked about stands in with
// its present text when the compile did not read it.
struct BoardView {
  std::vector<BoardFile> own;  // the document, when it is no file of the board
  std::vector<const BoardFile*> files;
};

BoardView board_view(const ServerState& state, const std::string& path, const std::string& text) {
  BoardView view;
  bool found = false;
  for (const BoardFile& f : state.board_files) {
    found = found || f.path == path;
    view.files.push_back(&f);
  }
  if (!found) {
    view.own.push_back({path, text, outline_of(text)});
    view.files.push_back(&view.own.back());
  }
  return view;
}

std::vector<Definition> definitions(const BoardView& board, std::string_view opener) {
  std::vector<Definition> out;
  for (const BoardFile* f : board.files)
    for (const Section& s : f->outline.sections)
      if (s.group != nullptr && same_word(s.opener, opener))
        for (size_t k = 0; k < s.name_texts.size(); ++k) out.push_back({f, &s, k});
  return out;
}

std::optional<Definition> definition_of(const BoardView& board, std::string_view opener,
                                        std::string_view name) {
  for (const Definition& d : definitions(board, opener))
    if (same_word(d.section->name_texts[d.name_index], name)) return d;
  return std::nullopt;
}

Json location(const std::string& path, const std::string& text, int line, size_t start,
              size_t end) {
  std::vector<std::string_view> lines = text_lines(text);
  std::string_view l = static_cast<size_t>(line) < lines.size() ? lines[static_cast<size_t>(line)]
                                                                : std::string_view{};
  return object({{"uri", uri_of_path(path)}, {"range", line_range(l, line, start, end)}});
}

Json item(std::string_view label, int kind, std::string_view detail) {
  return object({{"label", label}, {"kind", kind}, {"detail", detail}});
}

// The completion items of a list of words, each once. The summary of a word is its
// statement row's, when the section has rows (`before`: the statement's words before it),
// else the page's entry in `part`.
void add_words(JsonArray& items, std::set<std::string>& seen, std::span<const std::string_view> words,
               int kind, std::string_view part, std::string_view rows_group = {},
               std::vector<std::string_view> before = {}) {
  for (std::string_view w : words) {
    if (!seen.insert(lowered(w)).second) continue;
    std::string detail;
    if (const Verb* v = part == "Menu section" ? verb_named(w) : nullptr) {
      detail = verb_summary(*v);
      items.push_back(item(w, ITEM_FUNCTION, detail));
      continue;
    }
    before.push_back(w);
    detail = row_summary(rows_group, before);
    before.pop_back();
    std::string_view one[] = {w};
    const ReferenceEntry* e = part.empty() || !detail.empty() ? nullptr : reference_for(part, one);
    if (e != nullptr) detail = e->summary;
    items.push_back(item(w, kind, detail));
  }
}

void add_privileges(JsonArray& items, std::set<std::string>& seen) {
  for (const PrivName& p : PRIV_NAMES) {
    if (!seen.insert(std::string(p.name)).second) continue;
    items.push_back(item(p.name, ITEM_ENUM_MEMBER,
                         "privilege level " + std::to_string(static_cast<int>(p.level))));
  }
}

void add_names(JsonArray& items, std::set<std::string>& seen, const BoardView& board,
               std::string_view opener, std::string_view what) {
  for (const Definition& d : definitions(board, opener)) {
    const std::string& name = d.section->name_texts[d.name_index];
    if (!seen.insert(lowered(name)).second) continue;
    std::string file = d.file->path.substr(d.file->path.find_last_of('/') + 1);
    items.push_back(item(name, ITEM_REFERENCE,
                         std::string(what) + " defined in " + file + " line " +
                             std::to_string(d.section->first_line + 1)));
  }
}

// What the words of a line before the cursor leave to complete at its next word.
enum class Expect { words, menus, areas, privileges, colour_second, colours };

Expect expected_after(const LanguageGroup& group, const std::vector<LineWord>& w) {
  std::string_view g = group.name;
  size_t k = w.size();
  auto is = [&](size_t n, std::string_view word) { return n < k && same_word(w[n].text, word); };
  if (k == 0) return Expect::words;
  if (g == "Menu section") {
    if (const Verb* v = verb_named(w[0].text)) {
      bool argument = verb_takes_argument(v->number);
      if (argument && k == 1) return is(0, "display_menu") ? Expect::menus : Expect::words;
      if (k == (argument ? 2u : 1u)) return Expect::privileges;
    }
  } else if (g == "Area section") {
    if ((is(0, "msgmenuname") || is(0, "filemenuname")) && k == 1) return Expect::menus;
    if ((is(0, "access") || is(0, "msgaccess") || is(0, "fileaccess")) && k == 1)
      return Expect::privileges;
    if ((is(0, "msgoverride") || is(0, "fileoverride")) && k == 2) return Expect::privileges;
  } else if (g == "Session section") {
    if ((is(0, "first") || is(0, "edit")) && is(1, "menu") && k == 2) return Expect::menus;
    if (is(0, "comment") && k == 2) return Expect::areas;
    if (is(0, "first") && (is(1, "message") || is(1, "file")) && k == 3) return Expect::areas;
    if (is(0, "highest") && (is(1, "msgarea") || is(1, "filearea")) && k == 2)
      return Expect::areas;
  } else if (g == "Colours section") {
    return k == 1 ? Expect::colour_second : Expect::colours;
  }
  return Expect::words;
}

// The word of a line that holds a byte offset (or ends at it), or null.
const LineWord* word_holding(const std::vector<LineWord>& words, size_t byte) {
  for (const LineWord& w : words)
    if (byte >= w.start && byte <= w.end) return &w;
  return nullptr;
}

std::string reference_markdown(const ReferenceEntry& e) {
  std::string out = e.head + "\n\n" + e.body;
  if (!e.fields.empty()) {
    out += "\n\nSets: ";
    for (size_t i = 0; i < e.fields.size(); ++i) out += (i ? ", `" : "`") + e.fields[i] + "`";
  }
  if (!e.default_value.empty()) out += "\n\nDefault: " + e.default_value;
  return out;
}

struct DocumentAt {
  std::string path;
  const std::string* text;
  TextPlace place;
  std::string_view line;
};

DocumentAt document_at(const ServerState& state, const Json& params) {
  DocumentAt d;
  d.path = document_path(params);
  d.text = text_of(state, d.path);
  if (d.text == nullptr) throw RequestError{INVALID_PARAMS, "the document is not open"};
  d.place = place_in(params, *d.text);
  std::vector<std::string_view> lines = text_lines(*d.text);
  d.line = lines[static_cast<size_t>(d.place.line)];
  return d;
}

// The section that holds a line, or null outside sections (the opening line is outside).
const Section* section_at(const FileOutline& outline, int line) {
  int index = outline.section_of_line[static_cast<size_t>(line)];
  if (index < 0) return nullptr;
  const Section& s = outline.sections[static_cast<size_t>(index)];
  return s.first_line == line ? nullptr : &s;
}

}  // namespace

Json line_range(std::string_view line_text, int line, size_t start, size_t end) {
  auto position = [&](size_t byte) {
    return object({{"line", line}, {"character", utf16_column(line_text, byte)}});
  };
  return object({{"start", position(start)}, {"end", position(end)}});
}

Json completion(const ServerState& state, const Json& params) {
  DocumentAt d = document_at(state, params);
  FileOutline outline = outline_of(*d.text);
  std::string before = cleaned_line(d.line.substr(0, d.place.byte));
  // Nothing is offered inside a comment (cleaning cut the line before the cursor).
  if (before.size() < d.place.byte) return Json(JsonArray{});
  std::vector<LineWord> words = line_words(before);
  bool at_word = !before.empty() && before.back() != ' ' && before.back() != '\t';
  if (at_word && !words.empty()) words.pop_back();

  JsonArray items;
  std::set<std::string> seen;
  const Section* section = section_at(outline, d.place.line);
  if (section == nullptr) {
    if (words.empty()) {
      const LanguageGroup* outside = group_named("Outside sections");
      add_words(items, seen, words_at(*outside, "", 1, ""), ITEM_KEYWORD, "Outside sections");
    }
    return Json(std::move(items));
  }
  if (section->group == nullptr) return Json(std::move(items));
  const LanguageGroup& group = *section->group;
  std::vector<LineWord> stmt = statement_words(&group, before);
  if (at_word && !stmt.empty()) stmt.pop_back();
  // Prefixes stand before the statement only.
  bool only_prefixes = stmt.empty();
  BoardView board = board_view(state, d.path, *d.text);
  switch (expected_after(group, stmt)) {
    case Expect::menus: add_names(items, seen, board, "menu", "menu"); break;
    case Expect::areas: add_names(items, seen, board, "area", "area"); break;
    case Expect::privileges: add_privileges(items, seen); break;
    case Expect::colour_second: {
      std::vector<std::string_view> second;
      for (const ColourElement& e : COLOUR_ELEMENTS) {
        size_t blank = e.name.find(' ');
        if (same_word(e.name.substr(0, blank), stmt[0].text)) second.push_back(e.name.substr(blank + 1));
      }
      add_words(items, seen, second, ITEM_ENUM_MEMBER, "");
      break;
    }
    case Expect::colours: add_words(items, seen, words_at(group, "", 3, ""), ITEM_COLOR, ""); break;
    case Expect::words: {
      if (only_prefixes) {
        add_words(items, seen, words_at(group, "", 1, ""), ITEM_KEYWORD, group.name, group.name);
        break;
      }
      std::string_view word_2 = stmt.size() > 1 ? stmt[1].text : std::string_view{};
      int position = static_cast<int>(stmt.size()) + 1;
      std::vector<std::string_view> before;
      for (const LineWord& w : stmt) before.push_back(w.text);
      add_words(items, seen, words_at(group, stmt[0].text, position, word_2), ITEM_VALUE, "",
                group.name, before);
      break;
    }
  }
  return Json(std::move(items));
}

Json hover(const ServerState& state, const Json& params) {
  DocumentAt d = document_at(state, params);
  FileOutline outline = outline_of(*d.text);
  std::string line = cleaned_line(d.line);
  std::vector<LineWord> words = line_words(line);
  const LineWord* word = word_holding(words, d.place.byte);
  if (word == nullptr) return Json(nullptr);
  const Section* section = section_at(outline, d.place.line);
  std::string text;
  if (section == nullptr) {
    std::vector<std::string_view> ws;
    for (const LineWord& w : words) ws.push_back(w.text);
    if (const ReferenceEntry* e = reference_for("Outside sections", ws)) text = reference_markdown(*e);
    if (const LanguageGroup* g = group_opened_by(words[0].text)) {
      std::string intro = part_introduction(g->name);
      if (!intro.empty()) text += "\n\n---\n\n**" + std::string(g->name) + "**: " + intro;
    }
  } else if (section->group != nullptr) {
    const LanguageGroup& group = *section->group;
    std::vector<LineWord> stmt = statement_words(&group, line);
    std::vector<std::string_view> ws;
    for (const LineWord& w : stmt) ws.push_back(w.text);
    const Verb* verb = group.name == "Menu section" && !ws.empty() ? verb_named(ws[0]) : nullptr;
    bool on_prefix = !stmt.empty() && word->start < stmt[0].start;
    if (group.name == "Colours section") {
      if (std::optional<RowSummary> row = statement_summary(group.name, ws))
        text = "**" + std::string(row->words) + "**: " + std::string(row->summary) + "\n\n---\n\n";
      text += "**" + std::string(group.name) + "**: " + part_introduction(group.name);
    } else if (group.name == "Menu section" && (verb != nullptr || on_prefix)) {
      // An option line's entry names no statement word: it is the part's one without.
      if (verb != nullptr) text = "**" + std::string(verb->name) + "**: " + verb_summary(*verb) + "\n\n";
      std::string_view one[] = {word->text};
      if (std::optional<RowSummary> m = on_prefix ? statement_summary(group.name, one) : std::nullopt)
        text = "**" + std::string(m->words) + "**: " + std::string(m->summary) + "\n\n---\n\n";
      if (verb != nullptr) {
        std::string stored = stored_option_line(state.last_check, d.path, d.place.line);
        if (!stored.empty()) text += stored + "\n\n---\n\n";
      }
      if (const ReferenceEntry* e = reference_without_keyword(group.name)) text += reference_markdown(*e);
    } else {
      if (on_prefix) ws = {word->text};
      // A statement of the parameter record: its row's summary, field, default and the value
      // stored, then the page's text.
      if (const PrmStatement* row = on_prefix ? nullptr : row_for(rows_of(group.name), ws)) {
        text = "**" + std::string(row->words) + "**";
        if (!row->summary.empty()) text += ": " + std::string(row->summary);
        std::string facts = row_facts(*row, state.last_check);
        if (!facts.empty()) text += "\n\n" + facts;
        text += "\n\n---\n\n";
      } else if (std::optional<RowSummary> row = statement_summary(group.name, ws)) {
        // Another section's statement, or a modifier: its row's summary.
        text = "**" + std::string(row->words) + "**: " + std::string(row->summary) + "\n\n";
      }
      if (group.name == "Area section" && !on_prefix) {
        std::string stored = stored_area_line(state.last_check, d.path, section->first_line, ws);
        if (!stored.empty()) text += stored + "\n\n";
      }
      if (!text.empty() && !text.ends_with("---\n\n")) text += "---\n\n";
      if (const ReferenceEntry* e = reference_for(group.name, ws)) text += reference_markdown(*e);
    }
  }
  if (text.empty()) return Json(nullptr);
  return object({{"contents", object({{"kind", "markdown"}, {"value", text}})},
                 {"range", line_range(d.line, d.place.line, word->start, word->end)}});
}

Json definition(const ServerState& state, const Json& params) {
  DocumentAt d = document_at(state, params);
  FileOutline outline = outline_of(*d.text);
  BoardView board = board_view(state, d.path, *d.text);
  for (const NameReference& r : outline.references) {
    if (r.line != d.place.line || d.place.byte < r.start || d.place.byte > r.end) continue;
    if (r.kind == NameKind::include) {
      host::HostPath target = host::resolve_dos_path(r.name);
      std::string path = host::absolute_host_path(target.path);
      if (!host::is_regular_file({path}) && text_of(state, path) == nullptr) return Json(nullptr);
      return object({{"uri", uri_of_path(path)},
                     {"range", line_range("", 0, 0, 0)}});
    }
    std::string_view opener = r.kind == NameKind::menu ? "menu" : "area";
    if (std::optional<Definition> def = definition_of(board, opener, r.name)) {
      const LineWord& w = def->section->names[def->name_index];
      return location(def->file->path, def->file->text, def->section->first_line, w.start, w.end);
    }
    if (r.kind != NameKind::menu) return Json(nullptr);
    // A menu no section defines may be a menu file of the menu path.
    std::string menu_path;
    for (const BoardFile* f : board.files)
      if (!f->outline.menu_path.empty()) menu_path = f->outline.menu_path;
    if (!menu_path.empty() && menu_path.back() != '\\' && menu_path.back() != '/') menu_path += '\\';
    host::HostPath file = host::resolve_dos_path(menu_path + r.name + ".MNU");
    if (!host::is_regular_file(file)) return Json(nullptr);
    return object({{"uri", uri_of_path(host::absolute_host_path(file.path))},
                   {"range", line_range("", 0, 0, 0)}});
  }
  return Json(nullptr);
}

Json document_symbols(const ServerState& state, const Json& params) {
  std::string path = document_path(params);
  const std::string* text = text_of(state, path);
  if (text == nullptr) throw RequestError{INVALID_PARAMS, "the document is not open"};
  FileOutline outline = outline_of(*text);
  std::vector<std::string_view> lines = text_lines(*text);
  JsonArray out;
  for (const Section& s : outline.sections) {
    std::string name = s.opener;
    for (const std::string& n : s.name_texts) name += " " + n;
    int kind = s.group == nullptr                 ? SYMBOL_STRING
               : same_word(s.opener, "area")      ? SYMBOL_STRUCT
               : same_word(s.opener, "menu")      ? SYMBOL_FUNCTION
                                                  : SYMBOL_NAMESPACE;
    std::string detail = s.group == nullptr ? "skipped block" : std::string(s.group->name);
    std::string_view first = lines[static_cast<size_t>(s.first_line)];
    std::string_view last = lines[static_cast<size_t>(s.last_line)];
    Json range = object({{"start", object({{"line", s.first_line}, {"character", 0}})},
                         {"end", object({{"line", s.last_line},
                                         {"character", utf16_column(last, last.size())}})}});
    size_t name_end = s.names.empty() ? first.size() : s.names.back().end;
    out.push_back(object({{"name", name},
                          {"detail", detail},
                          {"kind", kind},
                          {"range", range},
                          {"selectionRange", line_range(first, s.first_line, 0, name_end)}}));
  }
  return Json(std::move(out));
}

Json code_actions(const ServerState&, const Json& params) {
  const Json* document = params.get("textDocument");
  std::string uri = document == nullptr ? std::string() : document->text("uri");
  const Json* context = params.get("context");
  const Json* diagnostics = context == nullptr ? nullptr : context->get("diagnostics");
  JsonArray out;
  if (uri.empty() || diagnostics == nullptr || diagnostics->array() == nullptr) return Json(out);
  static const std::regex quoted("'([^']+)'");
  for (const Json& diagnostic : *diagnostics->array()) {
    std::string message = diagnostic.text("message");
    size_t hint = message.find("did you mean ");
    const Json* range = diagnostic.get("range");
    if (hint == std::string::npos || range == nullptr) continue;
    std::string suggestions = message.substr(hint);
    for (auto it = std::sregex_iterator(suggestions.begin(), suggestions.end(), quoted);
         it != std::sregex_iterator(); ++it) {
      std::string word = (*it)[1].str();
      Json edit = object({{"range", *range}, {"newText", word}});
      Json changes = Json(JsonObject{{uri, Json(JsonArray{edit})}});
      out.push_back(object({{"title", "Replace with '" + word + "'"},
                            {"kind", "quickfix"},
                            {"diagnostics", Json(JsonArray{diagnostic})},
                            {"edit", object({{"changes", changes}})}}));
    }
  }
  return Json(std::move(out));
}
