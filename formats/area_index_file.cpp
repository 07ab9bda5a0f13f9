// The order of names in AREA.IDX and its .NDX name list, and the name list's file name.
#include "formats/area_index_file.h"

#include <algorithm>
#include <cstdint>

namespace {

// Digits and letter case as DOS knows them: only A to Z have a lower case.
bool is_digit(char c) { return c >= '0' && c <= '9'; }
unsigned char fold(char c) {
  return static_cast<unsigned char>((c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c);
}

uint32_t leading_value(std::string_view name) {
  uint32_t value = 0;
  for (size_t i = 0; i < name.size() && i < 9 && is_digit(name[i]); ++i)
    value = value * 10 + static_cast<uint32_t>(name[i] - '0');
  return value;
}

}  // namespace

bool area_name_before(std::string_view a, std::string_view b) {
  bool a_digit = !a.empty() && is_digit(a[0]);
  bool b_digit = !b.empty() && is_digit(b[0]);
  if (a_digit != b_digit) return a_digit;
  if (a_digit) {
    uint32_t va = leading_value(a);
    uint32_t vb = leading_value(b);
    if (va != vb) return va < vb;
  }
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char x, char y) { return fold(x) < fold(y); });
}

std::string name_list_file_name(std::string_view index_name) {
  return std::string(index_name.substr(0, index_name.find('.'))) + ".NDX";
}
