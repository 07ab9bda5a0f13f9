#pragma once
// Reading numbers and texts out of the bytes of an Opus file, at the offsets of its layout.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace opus_test {

// The little-endian number of `width` bytes at `at`.
inline uint32_t le(const std::vector<uint8_t>& b, size_t at, size_t width) {
  uint32_t v = 0;
  for (size_t i = 0; i < width; ++i) v |= uint32_t(b[at + i]) << (8 * i);
  return v;
}

// The text at `at`, up to its NUL or the end of its room.
inline std::string text_at(const std::vector<uint8_t>& b, size_t at, size_t room) {
  std::string s;
  for (size_t i = at; i < at + room && i < b.size() && b[i] != 0; ++i)
    s.push_back(static_cast<char>(b[i]));
  return s;
}

// Expected bytes of a record: offset -> (width, value). Bytes not named must be zero.
class Expected {
 public:
  void at(size_t offset, size_t width, uint32_t value) { fields_[offset] = {width, value}; }
  void words(size_t offset, std::span<const int16_t> values) {
    for (size_t i = 0; i < values.size(); ++i)
      at(offset + 2 * i, 2, static_cast<uint16_t>(values[i]));
  }
  // A text field: the text, then zero bytes to the end of its room.
  void text(size_t offset, size_t room, std::string_view value) {
    for (size_t i = 0; i < room; ++i)
      at(offset + i, 1, i < value.size() ? static_cast<uint8_t>(value[i]) : 0);
  }
  void check(const std::vector<uint8_t>& bytes) const {
    std::vector<bool> covered(bytes.size(), false);
    for (const auto& [offset, f] : fields_) {
      for (size_t i = 0; i < f.first; ++i) covered[offset + i] = true;
      EXPECT_EQ(le(bytes, offset, f.first), f.second) << "at offset 0x" << std::hex << offset;
    }
    for (size_t i = 0; i < bytes.size(); ++i) {
      if (!covered[i]) {
        EXPECT_EQ(bytes[i], 0) << "stray byte at 0x" << std::hex << i;
      }
    }
  }

 private:
  std::map<size_t, std::pair<size_t, uint32_t>> fields_;
};

}  // namespace opus_test
