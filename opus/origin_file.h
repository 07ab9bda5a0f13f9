#pragma once
// The ORIGIN files, from which both Opus versions take an area's origin line: ORIGIN. for
// address 0 and ORIGIN.001 to ORIGIN.00e for the others, in the message directory. Written
// by write_origin_file (opus/opus_area_files.h).
#include <optional>
#include <string>
#include <string_view>

struct AreaRecord;

// The file an area's origin text goes to, or nothing when it needs none: no origin address,
// an empty text, or a text that is the system's own name in any letter case.
std::optional<std::string> origin_file_name(const AreaRecord& area, std::string_view system_name);
