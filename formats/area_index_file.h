#pragma once
// AREA.IDX and its .NDX name list: AreaIdxRecord and AreaTableEntry (formats/area_record.h)
// back to back, in the board's area-name order.
#include <string>
#include <string_view>

// The board's area-name order: names beginning with a digit first, by the value of their
// leading digits; then the rest by their letters without regard to case.
bool area_name_before(std::string_view a, std::string_view b);

// The name-list file of an index file: cut at its first '.', then ".NDX".
std::string name_list_file_name(std::string_view index_name);
