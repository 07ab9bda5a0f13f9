#include "driver/section_parsers.h"
#include "driver/stand_in_section.h"

void parse_area_section(RunState& state, ControlFile& file, std::string_view) {
  parse_stand_in_section(state, file);
}
