#pragma once
// Places in an editor's terms: file URIs for host paths, and columns counted in UTF-16 code
// units, as the protocol counts them, for byte offsets in a line.
#include <optional>
#include <string>
#include <string_view>

// The host path of a file: URI, or nothing for another scheme.
std::optional<std::string> path_of_uri(std::string_view uri);
std::string uri_of_path(std::string_view absolute_path);

// The UTF-16 column of a byte offset in a line (a byte that is not UTF-8 counts as one).
int utf16_column(std::string_view line, size_t byte_offset);
// The byte offset of a UTF-16 column in a line (the line's end for a column past it).
size_t byte_offset(std::string_view line, int utf16_column);
