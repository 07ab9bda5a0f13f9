#pragma once
// The Plexa back end of the message-base layer.
#include <optional>
#include <string_view>

#include "msgbase/msgbase.h"

bool plexa_area_exists(std::string_view path);
// The data file of the base at `path` (a DOS path without extension).
host::HostPath plexa_data_file(std::string_view path);
host::HostPath plexa_index_file(std::string_view path);
std::optional<PlexaArea> open_plexa_area(std::string_view path);
void set_plexa_limits(PlexaArea& area, uint32_t max_msgs, uint32_t skip_count,
                      uint32_t keep_days);
bool close_plexa_area(PlexaArea& area);
// The header of a base that is there; nothing when its data file holds no whole header.
std::optional<PlexaBaseHeader> read_plexa_header(std::string_view path);
// The header as opening the base at `path`, setting its limits (NO_CHANGE leaves one) and
// closing it leaves it.
PlexaBaseHeader plexa_header_with_limits(PlexaBaseHeader header, std::string_view path,
                                         uint32_t max_msgs, uint32_t keep_days);
// Carries every field that `wanted` changes from `known` into the header on disk, as closing
// the base does (a field the board changed meanwhile and this change leaves alone keeps the
// board's value), and commits it. False when the header cannot be read or written.
bool update_plexa_header(const host::HostPath& data, const PlexaBaseHeader& known,
                         const PlexaBaseHeader& wanted);
