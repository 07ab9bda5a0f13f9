// The overlay of an editor's unsaved texts over the control files on disk.
#include "host/editor_texts.h"

#include "host/host_path.h"

namespace host {
namespace {

thread_local EditorTextsScope* active = nullptr;

}  // namespace

EditorTextsScope::EditorTextsScope(const EditorTexts& texts)
    : texts_(texts), outer_(active) {
  active = this;
}

EditorTextsScope::~EditorTextsScope() { active = outer_; }

EditorTextsScope* active_editor_texts() { return active; }

std::optional<std::string_view> EditorTextsScope::editor_text(const std::string& path) const {
  std::string absolute = absolute_host_path(path);
  auto exact = texts_.find(absolute);
  if (exact != texts_.end()) return exact->second;
  // A name the editor has open but that is not on disk yet keeps the letter case the control
  // file gave it, which need not be the editor's.
  for (const auto& [name, text] : texts_)
    if (same_name_ignoring_case(name, absolute)) return text;
  return std::nullopt;
}

void EditorTextsScope::note_read(const std::string& path, std::string_view text) {
  std::string absolute = absolute_host_path(path);
  for (const TextRead& r : files_read_)
    if (r.path == absolute) return;
  files_read_.push_back({std::move(absolute), std::string(text)});
}

std::string absolute_host_path(std::string_view path) {
  std::string joined = !path.empty() && path[0] == '/'
                           ? std::string(path)
                           : current_directory() + "/" + std::string(path);
  std::vector<std::string_view> parts;
  std::string_view rest = joined;
  while (!rest.empty()) {
    size_t slash = rest.find('/');
    std::string_view part = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(part);
  }
  std::string out;
  for (std::string_view p : parts) {
    out += '/';
    out += p;
  }
  return out.empty() ? "/" : out;
}

}  // namespace host
