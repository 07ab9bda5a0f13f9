#pragma once
// The Plexa back end of the message-base layer.
#include <optional>
#include <string_view>

#include "msgbase/msgbase.h"

bool plexa_area_exists(std::string_view path);
std::optional<PlexaArea> open_plexa_area(std::string_view path);
void set_plexa_limits(PlexaArea& area, uint32_t max_msgs, uint32_t skip_count,
                      uint32_t keep_days);
bool close_plexa_area(PlexaArea& area);
// The header rule: a maximum not above the skip count plus one is dropped with the count.
void apply_header_rule(PlexaBaseHeader& header);
