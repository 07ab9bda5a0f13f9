#pragma once
// The head of a compiled language file (.LTF), as far as the compiler reads it: 58 bytes, of
// which six words give the sizes the board reserves for language data. Every other byte is
// passed over.
#include <cstddef>
#include <cstdint>

#include "formats/record_layout.h"

struct LanguageFileHead {
  static constexpr size_t SIZE = 58;

  uint16_t largest_a = 0;
  uint16_t largest_b = 0;
  uint16_t c_count = 0;        // entries of 2 bytes
  uint16_t largest_d = 0;
  uint16_t first_e_count = 0;  // entries of 2 bytes
  uint16_t first_f = 0;

  template <class R, class V>
  static void describe(R& r, V& v) {
    v.field({"largest_a", 34}, r.largest_a);
    v.field({"largest_b", 36}, r.largest_b);
    v.field({"c_count", 44}, r.c_count);
    v.field({"largest_d", 46}, r.largest_d);
    v.field({"first_e_count", 54}, r.first_e_count);
    v.field({"first_f", 56}, r.first_f);
  }
};
