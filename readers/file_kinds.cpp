// The table of file kinds, and how a file is recognised as one by its name and content.
#include "readers/file_kinds.h"

#include "core/console.h"
#include "core/text_ops.h"
#include "readers/area_dump.h"
#include "readers/menu_dump.h"
#include "readers/opus_dump.h"
#include "readers/prm_dump.h"
#include "readers/section_files_dump.h"

namespace {

bool unmarked(std::span<const uint8_t>) {
  return true;
}

// In the order names are tried: the files with fixed names come before the *.DAT files that
// any name may hold.
constexpr FileKind KINDS[] = {
    {"prm", "parameter file", prm_name_fits, prm_marked, true, prm_misfit, false, show_prm},
    {"opus14-prm", "Opus version 14 parameter file", prm_name_fits, opus14_marked, false,
     opus14_misfit, false, show_opus14},
    {"opus17-prm", "Opus version 17 parameter file", prm_name_fits, opus17_marked, false,
     opus17_misfit, false, show_opus17},
    {"colours", "colour file", colours_name_fits, unmarked, false, colours_misfit, false,
     show_colours},
    {"msgalias", "message alias file", msgalias_name_fits, unmarked, false, msgalias_misfit, false,
     show_msgalias},
    {"system-dat", "Opus 1.10 area file", system_dat_name_fits, system_dat_marked, true,
     system_dat_misfit, false, show_system_dat},
    {"area-dat", "area data file", area_dat_name_fits, area_dat_marked, true, area_dat_misfit,
     false, show_area_dat},
    {"area-idx", "area index", area_idx_name_fits, unmarked, false, area_idx_misfit, false,
     show_area_idx},
    {"area-ndx", "area name list", area_ndx_name_fits, unmarked, false, area_ndx_misfit, false,
     show_area_ndx},
    {"menu", "menu file", menu_name_fits, unmarked, false, menu_misfit, false, show_menu},
    {"protocol", "protocol control file", protocol_name_fits, protocol_marked, true,
     protocol_misfit, false, show_protocols},
    {"system-bbs", "Opus 1.03 area file", system_bbs_name_fits, unmarked, false, system_bbs_misfit,
     false, show_system_bbs},
    {"plexa", "Plexa base header", plexa_name_fits, plexa_marked, true, plexa_misfit, true,
     show_plexa},
};

std::string misfit_message(const FileKind& kind, const std::string& what) {
  const bool vowel =
      std::string_view("AEIOUaeiou").find(kind.title.front()) != std::string_view::npos;
  return std::string(vowel ? "not an " : "not a ") + std::string(kind.title) + ": " + what;
}

}  // namespace

std::span<const FileKind> file_kinds() {
  return KINDS;
}

const FileKind* kind_by_id(std::string_view id) {
  for (const FileKind& k : KINDS)
    if (k.id == id) return &k;
  return nullptr;
}

bool has_extension(std::string_view upper_name, std::string_view extension) {
  return upper_name.size() > extension.size() &&
         upper_name.substr(upper_name.size() - extension.size()) == extension;
}

namespace {

// What does not fit, judged on the whole file even where only its head was read.
std::string misfit_of(const FileKind& kind, const DumpInput& input) {
  if (input.size > input.bytes.size() && !kind.head_only)
    return cformat("%llu bytes, more than such a file ever holds",
                   static_cast<unsigned long long>(input.size));
  return kind.misfit(input.bytes);
}

}  // namespace

Recognition recognise(const DumpInput& input, const FileKind* forced) {
  if (forced != nullptr) {
    std::string what = misfit_of(*forced, input);
    if (!what.empty()) return {nullptr, misfit_message(*forced, what), true};
    return {forced, {}};
  }
  std::string upper = upper_cased(input.name.substr(input.name.find_last_of("/\\") + 1));

  const FileKind* by_name = nullptr;
  for (const FileKind& k : KINDS) {
    if (!k.name_fits(upper)) continue;
    // Once the kind a name points to has not fitted, a kind that only shares its extension is
    // taken by its mark, never by the name alone: an empty COLOURS.DAT is no area data file.
    bool fits = misfit_of(k, input).empty() && (by_name == nullptr || k.marked(input.bytes));
    if (fits) return {&k, {}};
    if (by_name == nullptr || (!by_name->marked(input.bytes) && k.marked(input.bytes)))
      by_name = &k;
  }
  for (const FileKind& k : KINDS)
    if (k.known_by_content && k.marked(input.bytes) && misfit_of(k, input).empty()) return {&k, {}};
  if (by_name != nullptr)
    return {nullptr, misfit_message(*by_name, misfit_of(*by_name, input)), true};
  return {nullptr, "unknown kind of file; name its kind with --kind"};
}
