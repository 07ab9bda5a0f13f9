#pragma once
// An editor's unsaved texts, read in place of the files on disk. While an EditorTextsScope
// lives on a thread, every control file the host layer reads on that thread is taken from
// the editor's text of it when the editor holds one, and from the disk otherwise; the scope
// keeps the text of each file read, so that the caller knows the files of the board.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// Texts by absolute host path (as absolute_host_path makes it).
using EditorTexts = std::map<std::string, std::string, std::less<>>;

// A control file read under the scope: its absolute host path and its text as DOS text mode
// reads it (the editor's or the disk's).
struct TextRead {
  std::string path;
  std::string text;
};

class EditorTextsScope {
 public:
  explicit EditorTextsScope(const EditorTexts& texts);
  ~EditorTextsScope();
  EditorTextsScope(const EditorTextsScope&) = delete;
  EditorTextsScope& operator=(const EditorTextsScope&) = delete;

  // Every control file read under the scope, in the order first read.
  const std::vector<TextRead>& files_read() const { return files_read_; }

  // The text to read for a host path: the editor's (when one is given for the path, or,
  // failing that, for a path that differs only in letter case), or nothing.
  std::optional<std::string_view> editor_text(const std::string& path) const;
  void note_read(const std::string& path, std::string_view text);

 private:
  const EditorTexts& texts_;
  std::vector<TextRead> files_read_;
  EditorTextsScope* outer_;
};

// The scope that lives on this thread, or null.
EditorTextsScope* active_editor_texts();

// A host path made absolute against the current directory, with "." and ".." components
// and doubled slashes taken out as written (no link is followed).
std::string absolute_host_path(std::string_view path);

}  // namespace host
