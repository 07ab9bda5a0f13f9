// A menu's string area: its texts stored once each, and the offsets the header and options
// keep of them.
#include <new>

#include "core/run_state.h"
#include "menus/menu_definition.h"

void init_menu_strings(RunState& state, MenuStringArea& area) {
  try {
    area.bytes.reserve(MENU_STRING_AREA_CAPACITY);
  } catch (const std::bad_alloc&) {
    fatal_out_of_memory(state);
  }
  area.bytes.assign(1, '\0');
}

uint16_t add_menu_string(RunState& state, MenuStringArea& area, std::string_view text) {
  // Leaves room for the NUL: after the leading NUL, 8190 characters fill the area exactly and 8191
  // are fatal.
  if (text.size() + area.bytes.size() >= MENU_STRING_AREA_CAPACITY) {
    fatal(state, cformat("Error!  Menu file too big (option '%s')\n", std::string(text).c_str()));
  }
  size_t offset = area.bytes.size();
  area.bytes.append(text);
  area.bytes.push_back('\0');
  return static_cast<uint16_t>(offset);
}
