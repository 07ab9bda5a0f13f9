// Network addresses as the control file writes them: zone:net/node.point.
#include "params/net_address.h"

#include "core/value_parsers.h"

void parse_net_address(std::string_view text, NetAddress& address) {
  size_t cursor = 0;
  auto at_cursor = [&] { return text.substr(cursor); };
  if (size_t colon = text.find(':'); colon != std::string_view::npos) {
    address.zone = static_cast<uint16_t>(parse_number(text));
    cursor = colon + 1;
  }
  if (cursor < text.size() && text.find('/') != std::string_view::npos) {
    address.net = static_cast<uint16_t>(parse_number(at_cursor()));
    // A slash only before the zone's colon leaves nothing for the node.
    size_t slash = text.find('/', cursor);
    cursor = slash == std::string_view::npos ? text.size() : slash + 1;
  }
  // A text such as ".7" has no node: the leading dot leaves address.node alone and the point is
  // still read below.
  if (cursor < text.size() && text[0] != '.') {
    address.node = static_cast<uint16_t>(parse_number(at_cursor()));
  }
  if (cursor < text.size()) {
    while (cursor < text.size() && text[cursor] >= '0' && text[cursor] <= '9') ++cursor;
    if (cursor < text.size() && text[cursor] == '.') {
      address.point = static_cast<uint16_t>(parse_number(text.substr(cursor + 1)));
    }
  }
}
