#pragma once
// What the language server reads from a control file's text without compiling it: its
// sections, the areas and menus they define, and the names its lines refer to, each with
// its place in the file.
#include <string>
#include <string_view>
#include <vector>

struct LanguageGroup;

// A word of a line and where it stands (byte offsets in the line).
struct LineWord {
  std::string_view text;
  size_t start = 0;
  size_t end = 0;
};

// The words of a cleaned control-file line, as the reader separates them.
std::vector<LineWord> line_words(std::string_view line);

// A file's lines as the editor numbers them (without their newlines).
std::vector<std::string_view> text_lines(std::string_view text);

// A control-file line as the statements see it: its comment taken off.
std::string cleaned_line(std::string_view line);

struct Section {
  // The group of its statements; null for a block skipped by "section".
  const LanguageGroup* group = nullptr;
  std::string opener;  // the first word as written
  // The names the opening line gives: an area's name; a menu's names (its file and copies);
  // a protocol's name.
  std::vector<LineWord> names;  // their places only (no text)
  std::vector<std::string> name_texts;
  int first_line = 0;  // from 0, the opening line
  int last_line = 0;   // its "end" line, or the last line of the file
};

enum class NameKind { include, menu, area };

// A name that a line refers to: an included file, a menu, an area.
struct NameReference {
  NameKind kind;
  std::string name;
  int line = 0;
  size_t start = 0;  // byte offsets in the line
  size_t end = 0;
};

struct FileOutline {
  std::vector<Section> sections;
  // For each line, the index of the section that holds it, or -1 outside sections.
  std::vector<int> section_of_line;
  std::vector<NameReference> references;
  // The folder of the Session section's "menu path", when the file gives one.
  std::string menu_path;
};

FileOutline outline_of(std::string_view text);

// The statement words of a cleaned line of a section, its prefixes (an area's class, a menu
// option's modifiers) taken off.
std::vector<LineWord> statement_words(const LanguageGroup* group, std::string_view line);

// Whether a word is one of the group's prefixes.
bool is_prefix_word(const LanguageGroup* group, std::string_view word);
