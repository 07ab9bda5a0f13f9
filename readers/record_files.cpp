// What most kinds of file share: size checks against a layout, and the string-area check.
#include "readers/record_files.h"

#include "core/console.h"

std::string exact_size_misfit(size_t size, size_t expected) {
  if (size == expected) return {};
  return cformat("%zu bytes, where %zu are expected", size, expected);
}

std::string minimum_size_misfit(size_t size, size_t minimum) {
  if (size >= minimum) return {};
  return cformat("%zu bytes, where at least %zu are expected", size, minimum);
}

std::string record_count_misfit(size_t size, size_t record_size) {
  if (size % record_size == 0) return {};
  return cformat("%zu bytes, not a whole number of %zu-byte records", size, record_size);
}

std::string string_area_misfit(std::span<const uint8_t> bytes, size_t start, size_t capacity,
                               std::string_view area) {
  const std::string name(area);
  if (bytes[start] != 0)
    return cformat("the %s at offset %zu does not begin with a NUL", name.c_str(), start);
  if (bytes.size() - start > capacity)
    return cformat("a %s of %zu bytes, where at most %zu fit", name.c_str(), bytes.size() - start,
                   capacity);
  return {};
}

bool name_is(std::string_view upper_name, std::string_view name) {
  return upper_name == name;
}

bool name_has(std::string_view upper_name, std::string_view prefix, std::string_view extension) {
  return upper_name.size() >= prefix.size() + extension.size() &&
         upper_name.substr(0, prefix.size()) == prefix && has_extension(upper_name, extension);
}
