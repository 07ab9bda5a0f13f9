#pragma once
// Lines of tab-separated fields in kelp's own text files (a backup set's contents, the commit
// record): a field escapes %, tab and newline as %25, %09 and %0A, so any host path fits.
#include <string>
#include <string_view>
#include <vector>

std::string escaped_field(std::string_view text);
std::string unescaped_field(std::string_view text);
// The parts of `text` between separators (one part when there is none).
std::vector<std::string> split_fields(std::string_view text, char separator);
