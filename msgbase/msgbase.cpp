// The message-base layer as creating message areas needs it: the existence test, opening
// (creating what is missing), a Plexa base's purge limits, closing.
#include "msgbase/msgbase.h"

#include "formats/area_record.h"
#include "core/path_ops.h"
#include "core/run_state.h"
#include "core/text_ops.h"
#include "msgbase/plexa_area.h"

namespace {

constexpr uint16_t LAYER_INTERFACE_VERSION = 1;
constexpr uint16_t LAYER_DEFAULT_ZONE = 1;

// A *.MSG area is its directory; a missing one is made (its parent must exist). Nothing is
// written into it.
std::optional<MsgDirArea> open_msg_dir_area(std::string_view path) {
  MsgDirArea area{std::string(path)};
  add_trailing_char(area.dir, '\\');
  // The existence test comes first, so make_directory is called only for a missing directory.
  if (!dir_exists(area.dir) && !host::make_directory(host::resolve_dos_path(area.dir)))
    return std::nullopt;
  return area;
}

}  // namespace

void msgbase_start(RunState& state) {
  state.msg_layer->interface_version = LAYER_INTERFACE_VERSION;
  state.msg_layer->default_zone = LAYER_DEFAULT_ZONE;
  // The host always lets other programs share and lock the files.
  state.msg_layer->sharing_available = 1;
}

void msgbase_end(RunState&) {}

bool is_plexa_type(int16_t msg_type) { return (msg_type & MSG_TYPE_PLEXA_BIT) != 0; }

bool area_exists(std::string_view path, int16_t msg_type) {
  return is_plexa_type(msg_type) ? plexa_area_exists(path) : dir_exists(path);
}

std::optional<AreaHandle> open_area(int16_t msg_type, std::string_view path) {
  if (is_plexa_type(msg_type)) {
    if (std::optional<PlexaArea> area = open_plexa_area(path)) return AreaHandle{std::move(*area)};
  } else {
    if (std::optional<MsgDirArea> area = open_msg_dir_area(path)) return AreaHandle{std::move(*area)};
  }
  return std::nullopt;
}

void set_area_limits(AreaHandle& handle, uint32_t max_msgs, uint32_t skip_count,
                     uint32_t keep_days) {
  // get_if gives null for a *.MSG area, so limits asked of one are ignored without a report.
  if (PlexaArea* area = std::get_if<PlexaArea>(&handle.area))
    set_plexa_limits(*area, max_msgs, skip_count, keep_days);
}

bool close_area(AreaHandle& handle) {
  if (PlexaArea* area = std::get_if<PlexaArea>(&handle.area)) return close_plexa_area(*area);
  // A *.MSG handle holds just a path, so there is nothing to write or close.
  return true;
}
