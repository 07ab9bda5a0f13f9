#include "dump/file_kinds.h"

#include "dump/prm_dump.h"

namespace {

constexpr FileKind KINDS[] = {
    {"prm", "parameter file", prm_name_fits, prm_marked, true, prm_misfit, show_prm},
};

std::string misfit_message(const FileKind& kind, const std::string& what) {
  const bool vowel = std::string_view("AEIOUaeiou").find(kind.title.front()) != std::string_view::npos;
  return std::string(vowel ? "not an " : "not a ") + std::string(kind.title) + ": " + what;
}

}  // namespace

std::span<const FileKind> file_kinds() { return KINDS; }

const FileKind* kind_by_id(std::string_view id) {
  for (const FileKind& k : KINDS)
    if (k.id == id) return &k;
  return nullptr;
}

// The strict size comparison rejects a bare ".PRM" and keeps the subtraction from wrapping.
bool has_extension(std::string_view upper_name, std::string_view extension) {
  return upper_name.size() > extension.size() &&
         upper_name.substr(upper_name.size() - extension.size()) == extension;
}

Recognition recognise(const DumpInput& input, const FileKind* forced) {
  if (forced != nullptr) {
    std::string what = forced->misfit(input.bytes);
    if (!what.empty()) return {nullptr, misfit_message(*forced, what)};
    return {forced, {}};
  }
  std::string upper = input.name.substr(input.name.find_last_of("/\\") + 1);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');

  const FileKind* by_name = nullptr;
  for (const FileKind& k : KINDS) {
    if (!k.name_fits(upper)) continue;
    if (k.misfit(input.bytes).empty()) return {&k, {}};
    if (by_name == nullptr || (!by_name->marked(input.bytes) && k.marked(input.bytes)))
      by_name = &k;
  }
  for (const FileKind& k : KINDS)
    if (k.known_by_content && k.marked(input.bytes) && k.misfit(input.bytes).empty())
      return {&k, {}};
  if (by_name != nullptr) return {nullptr, misfit_message(*by_name, by_name->misfit(input.bytes))};
  return {nullptr, "unknown kind of file; name its kind with --kind"};
}
