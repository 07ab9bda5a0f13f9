// The ORIGIN files, from which both Opus versions take an area's origin line.
#include "opus/origin_file.h"

#include "formats/area_record.h"
#include "core/run_state.h"
#include "core/text_ops.h"
#include "opus/opus_area_files.h"
#include "opus/opus_output.h"

namespace {

constexpr int16_t NO_ORIGIN_ADDRESS = -1;

}  // namespace

std::optional<std::string> origin_file_name(const AreaRecord& area, std::string_view system_name) {
  if (area.origin_aka == NO_ORIGIN_ADDRESS) return std::nullopt;
  std::string text = field_text(area.origin_text);
  if (same_word(text, system_name) || text.empty()) return std::nullopt;
  std::string msg_path = field_text(area.msg_path);
  add_trailing_char(msg_path, '\\');  // the message directory may have lost its backslash
  if (area.origin_aka == 0) return cformat("%sORIGIN.", msg_path.c_str());
  // The address is in hex, so 14 gives ORIGIN.00e. Areas that share a message directory and an
  // address also share this file.
  return cformat("%sORIGIN.%03x", msg_path.c_str(), unsigned(area.origin_aka));
}

void write_origin_file(RunState& state, const AreaRecord& area) {
  std::optional<std::string> name =
      origin_file_name(area, heap_string(state.heap, state.prm.system_name));
  if (name)
    write_one_line_file(state, *name, field_text(area.origin_text),
                        "\n\aError opening `%s' for write!\n");
}
