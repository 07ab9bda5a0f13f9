#pragma once
// One description of a record layout serves every direction: each record type lists its
// fields once (name, offset, kind) in a static describe(record, visitor), and the visitors
// below encode it to bytes or decode it from bytes; the dump tool shows it with its own.
// The width of a field is the width of its member's type.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// How a field's value is to be read by a person; encoding depends only on width.
enum class FieldKind : uint8_t {
  Number,    // a plain integer
  Hex,       // an id, a mask or a set of drive bits
  Heap,      // offset of a text in the file's string area (the parameter heap, a menu's strings)
  Priv,      // a privilege level
  OpusPriv,  // an Opus privilege byte (0x10 twit ... 0xD0 sysop, 0xE0 hidden)
  Keys,      // a 32-bit key mask (1 to 8, A to X)
  Char,      // one character, such as a command key
  Drives,    // drive letters as bits: A is bit 0 of byte 0, I bit 0 of byte 1
  Bits,      // option bits, named by FieldInfo::names
  Choice,    // one of several values, named by FieldInfo::names
  Colour,    // a screen attribute byte
  Text,      // fixed-width NUL-terminated text
  Bytes,     // raw bytes
  Reserved,  // reserved bytes, always written as zero
};

struct ValueName {
  uint32_t value;
  std::string_view name;
};

struct FieldInfo {
  std::string_view name;
  size_t offset;
  FieldKind kind = FieldKind::Number;
  std::span<const ValueName> names = {};
};

template <class T>
void put_le(std::span<uint8_t> out, size_t offset, T value) {
  using U = std::make_unsigned_t<T>;
  U u = static_cast<U>(value);
  for (size_t i = 0; i < sizeof(T); ++i) out[offset + i] = static_cast<uint8_t>(u >> (8 * i));
}

template <class T>
T get_le(std::span<const uint8_t> in, size_t offset) {
  using U = std::make_unsigned_t<T>;
  U u = 0;
  for (size_t i = 0; i < sizeof(T); ++i) u = static_cast<U>(u | (U(in[offset + i]) << (8 * i)));
  return static_cast<T>(u);
}

// A text in a fixed field (FieldKind::Text): at most size - 1 characters, cut at a NUL, the
// rest zero-filled, so the last byte is zero in any case.
inline void copy_bounded(std::span<uint8_t> field, std::string_view source) {
  if (field.empty()) return;
  size_t n = std::min(source.size(), field.size() - 1);
  size_t i = 0;
  for (; i < n && source[i] != '\0'; ++i) field[i] = static_cast<uint8_t>(source[i]);
  for (; i < field.size(); ++i) field[i] = 0;
}

// Writes the fields of a record into its bytes.
class LayoutWriter {
 public:
  explicit LayoutWriter(std::span<uint8_t> out, size_t base = 0) : out_(out), base_(base) {}

  template <class T>
  void field(const FieldInfo& f, const T& value) {
    put_le<T>(out_, base_ + f.offset, value);
  }
  template <class T, size_t N>
  void field(const FieldInfo& f, const std::array<T, N>& values) {
    for (size_t i = 0; i < N; ++i) put_le<T>(out_, base_ + f.offset + i * sizeof(T), values[i]);
  }
  template <size_t N>
  void bytes(const FieldInfo& f, const std::array<uint8_t, N>& values) {
    std::copy(values.begin(), values.end(), out_.subspan(base_ + f.offset, N).begin());
  }
  template <class S, size_t N, class Describe>
  void records(const FieldInfo& f, const std::array<S, N>& subs, size_t stride, Describe describe) {
    for (size_t i = 0; i < N; ++i) {
      LayoutWriter sub(out_, base_ + f.offset + i * stride);
      describe(subs[i], sub);
    }
  }

 private:
  std::span<uint8_t> out_;
  size_t base_;
};

// Reads the fields of a record from its bytes.
class LayoutReader {
 public:
  explicit LayoutReader(std::span<const uint8_t> in, size_t base = 0) : in_(in), base_(base) {}

  template <class T>
  void field(const FieldInfo& f, T& value) {
    value = get_le<T>(in_, base_ + f.offset);
  }
  template <class T, size_t N>
  void field(const FieldInfo& f, std::array<T, N>& values) {
    for (size_t i = 0; i < N; ++i) values[i] = get_le<T>(in_, base_ + f.offset + i * sizeof(T));
  }
  template <size_t N>
  void bytes(const FieldInfo& f, std::array<uint8_t, N>& values) {
    std::span<const uint8_t> from = in_.subspan(base_ + f.offset, N);
    std::copy(from.begin(), from.end(), values.begin());
  }
  template <class S, size_t N, class Describe>
  void records(const FieldInfo& f, std::array<S, N>& subs, size_t stride, Describe describe) {
    for (size_t i = 0; i < N; ++i) {
      LayoutReader sub(in_, base_ + f.offset + i * stride);
      describe(subs[i], sub);
    }
  }

 private:
  std::span<const uint8_t> in_;
  size_t base_;
};

// Encodes a record type that has SIZE and describe(); every byte no field covers is zero.
// Encodes a record into the first Record::SIZE bytes of `out`, over whatever they held.
template <class Record>
void encode_record_into(const Record& record, std::span<uint8_t> out) {
  std::span<uint8_t> bytes = out.first(Record::SIZE);
  std::fill(bytes.begin(), bytes.end(), uint8_t{0});
  LayoutWriter writer(bytes);
  Record::describe(record, writer);
}

template <class Record>
std::vector<uint8_t> encode_record(const Record& record) {
  std::vector<uint8_t> bytes(Record::SIZE, 0);
  encode_record_into(record, bytes);
  return bytes;
}

// Decodes a record from exactly Record::SIZE bytes at the start of `bytes`.
template <class Record>
Record decode_record(std::span<const uint8_t> bytes) {
  Record record{};
  LayoutReader reader(bytes.first(Record::SIZE));
  Record::describe(record, reader);
  return record;
}

// Text of a fixed-width field up to its first NUL.
template <size_t N>
std::string field_text(const std::array<uint8_t, N>& field) {
  size_t n = 0;
  while (n < N && field[n] != 0) ++n;
  return std::string(reinterpret_cast<const char*>(field.data()), n);
}
