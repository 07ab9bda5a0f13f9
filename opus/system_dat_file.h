#pragma once
// SYSTEMxx.DAT: one area as Opus 1.10 sees it, in the system directory, xx being the area
// number in hexadecimal. Written by write_opus110_file (opus/opus_area_files.h).
#include <optional>
#include <string_view>

#include "formats/opus110_area_record.h"

struct AreaRecord;

Opus110AreaRecord opus110_from_area(const AreaRecord& area);

// The number 0 to 99 of a one- or two-character area name made of decimal digits (a single
// digit counts as if a 0 stood before it). Other names, and names of three or more
// characters, which would take the number of another area, have none.
std::optional<int> opus110_area_number(std::string_view name);
