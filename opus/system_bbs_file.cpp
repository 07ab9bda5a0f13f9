// SYSTEMxx.BBS: one area as Opus 1.03 sees it, with the area's DIR.BBS files.
#include "opus/system_bbs_file.h"

#include "formats/area_record.h"
#include "core/run_state.h"
#include "core/value_parsers.h"
#include "opus/dir_bbs_file.h"
#include "opus/opus_area_files.h"
#include "opus/opus_output.h"

namespace {

// Opus 1.03 keeps at most this many characters of a path in its 40-byte fields.
constexpr size_t OPUS103_PATH_MAX = 38;

template <size_t N>
void put_path(std::array<uint8_t, N>& field, std::string_view text) {
  set_field_text(field, text, OPUS103_PATH_MAX);
}

std::string first_given(std::initializer_list<std::string> texts) {
  for (const std::string& t : texts)
    if (!t.empty()) return t;
  return {};
}

}  // namespace

Opus103AreaRecord opus103_from_area(const AreaRecord& a, std::string_view sys_path) {
  // Opus 1.03 knows one level per area: a hidden message area shows its file area instead.
  bool file_area = a.msg_priv == PRIV_HIDDEN;
  Opus103AreaRecord r;
  r.priv = file_area ? a.file_priv : a.msg_priv;
  if ((a.msg_type & MSG_TYPE_DIR_BIT) != 0) put_path(r.msg_path, field_text(a.msg_path));
  put_path(r.barricade, first_given({field_text(a.msg_barricade), field_text(a.file_barricade),
                                     std::string(sys_path)}));
  // The help directory has no limit of its own; what does not fit is cut with its NUL.
  copy_bounded(r.help_path, std::string(sys_path) + "Hlp\\");
  put_path(r.upload_path, field_text(a.upload_path));
  put_path(r.download_path, field_text(a.download_path));
  r.attribs = a.class_attribs[0];
  r.keys = static_cast<uint8_t>((file_area ? a.file_lock : a.msg_lock) & 0xFF);
  return r;
}

std::optional<std::string> system_bbs_name(std::string_view sys_path, std::string_view name) {
  std::string path(sys_path);
  std::string area(name);
  if (area == "0") return cformat("%sSYSTEM.BBS", path.c_str());
  if (area.empty() || area.size() > 2 || area.find_first_of("\\/") != std::string::npos)
    return std::nullopt;
  return cformat("%sSYSTEM%2.2s.BBS", path.c_str(), area.c_str());
}

void write_opus103_files(RunState& state, const AreaRecord& area, std::string_view name) {
  std::string sys_path = heap_string(state.heap, state.prm.sys_path);
  std::optional<std::string> file_name = system_bbs_name(sys_path, name);
  if (file_name)
    write_opus_binary_file(state, *file_name, encode_record(opus103_from_area(area, sys_path)),
                           OPUS_AREA_FILE_FAILURE);
  write_dir_bbs_files(state, area, name);
}
