#include "dump/record_files.h"

#include "driver/console.h"

std::string exact_size_misfit(size_t size, size_t expected) {
  if (size == expected) return {};
  return cformat("%zu bytes, where %zu are expected", size, expected);
}

std::string minimum_size_misfit(size_t size, size_t minimum) {
  if (size >= minimum) return {};
  return cformat("%zu bytes, where at least %zu are expected", size, minimum);
}

// An empty file passes, as zero records; `record_size` must not be 0.
std::string record_count_misfit(size_t size, size_t record_size) {
  if (size % record_size == 0) return {};
  return cformat("%zu bytes, not a whole number of %zu-byte records", size, record_size);
}

bool name_is(std::string_view upper_name, std::string_view name) {
  return upper_name == name;
}

// Adding both lengths keeps prefix and extension from sharing characters.
bool name_has(std::string_view upper_name, std::string_view prefix, std::string_view extension) {
  return upper_name.size() >= prefix.size() + extension.size() &&
         upper_name.substr(0, prefix.size()) == prefix && has_extension(upper_name, extension);
}
