#pragma once
// Network addresses as the control file writes them: zone:net/node.point, every part optional.
#include <string_view>

#include "formats/prm_record.h"

// Fills the parts of the address that the text gives; the others keep their values.
void parse_net_address(std::string_view text, NetAddress& address);
