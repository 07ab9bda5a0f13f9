#pragma once
// SYSTEMxx.BBS: one area as Opus 1.03 sees it, in the system directory. It is written,
// with the area's DIR.BBS files, by write_opus103_files (opus/opus_area_files.h).
#include <optional>
#include <string>
#include <string_view>

#include "formats/opus103_area_record.h"

struct AreaRecord;

Opus103AreaRecord opus103_from_area(const AreaRecord& area, std::string_view sys_path);

// SYSTEM.BBS for area 0, SYSTEMxx.BBS for a name of one or two characters (a single one
// right-aligned after a blank). A longer name would take the file of the area its first two
// characters name, and a name with a path separator would put its file outside the system
// directory, so neither gets one.
std::optional<std::string> system_bbs_name(std::string_view sys_path, std::string_view name);
