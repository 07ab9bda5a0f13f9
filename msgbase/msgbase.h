#pragma once
// The message-base layer, as far as creating message areas needs it: the existence test,
// opening an area (creating it when it is missing), a Plexa base's purge limits, and closing.
// Two formats: a *.MSG directory, and a Plexa base (.pxd data file with its header, .pxi
// index file).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "msgbase/msg_layer_settings.h"
#include "host/files.h"
#include "formats/plexa_header.h"

struct RunState;

struct MsgDirArea {
  std::string dir;  // with trailing backslash
};

struct PlexaArea {
  host::RandomAccessFile data;
  host::RandomAccessFile index;
  PlexaBaseHeader header;      // as this area has it
  PlexaBaseHeader last_known;  // as last read from or written to the disk
  bool created = false;        // new in this run: its header writes are not synced
  bool index_replaced = false;  // the data file was there, its index file was not
  bool remade = false;          // a half-made base (data file shorter than its header, no
                                // index file) was taken for none and made again
  // A new base is written under temporary names, renamed into place when it is closed: the
  // index file first, the data file last, so that a base whose data file is there is whole.
  struct Pending {
    host::HostPath data_temp, index_temp, data_target, index_target;
  };
  std::optional<Pending> pending;
};

// An open message area.
struct AreaHandle {
  std::variant<MsgDirArea, PlexaArea> area;
};

// Opens and closes the layer for the run.
void msgbase_start(RunState& state);
void msgbase_end(RunState& state);

// The format a msg_type selects: bit 0x02 is Plexa, anything else *.MSG.
bool is_plexa_type(int16_t msg_type);

bool area_exists(std::string_view path, int16_t msg_type);
// Opens the area if it exists, else creates it empty. Nothing when neither can be done.
std::optional<AreaHandle> open_area(int16_t msg_type, std::string_view path);
// Sets a Plexa base's limits in the open area; NO_CHANGE leaves one as it is. The header is
// written when the area is closed.
constexpr uint32_t NO_CHANGE = 0xFFFFFFFF;
void set_area_limits(AreaHandle& handle, uint32_t max_msgs, uint32_t skip_count,
                     uint32_t keep_days);
// Writes what changed and closes the files. False when a Plexa header could not be read back
// or written.
bool close_area(AreaHandle& handle);
