// The progress line, one console line per section, area or menu, rewritten in place.
#include "core/progress.h"

namespace {

// The remembered format with its one %s replaced by the text, as printf would show it.
std::string render(std::string_view format, std::string_view text) {
  std::string out;
  size_t at = format.find("%s");
  if (at == std::string_view::npos) return std::string(format);
  out.append(format.substr(0, at));
  out.append(text);
  // Skips the two characters of %s; further ones would stay as they are.
  out.append(format.substr(at + 2));
  return out;
}

}  // namespace

void progress_line(ProgressState& progress, const Console& console, ProgressKind kind,
                   const char* format, std::string_view text) {
  if (kind != progress.last_kind) {
    console.print("\n" + render(format, text));
  } else {
    std::string erase;
    erase.reserve(progress.last_length * 3 + text.size());
    // Each round steps back, blanks one character and steps back again. Four rounds remove Main,
    // leaving the prefix in place.
    for (size_t i = 0; i < progress.last_length; ++i) erase += "\b \b";
    erase.append(text);
    console.print(erase);
  }
  progress.last_kind = kind;
  progress.last_length = text.size();
  progress.last_format = format;
  progress.last_text = std::string(text);
}

void reprint_progress(const ProgressState& progress, const Console& console) {
  if (progress.ended || (progress.last_format.empty() && progress.last_text.empty())) return;
  console.print(render(progress.last_format, progress.last_text));
}
