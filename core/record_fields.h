#pragma once
// A field of a record as a statement row names it, and the field reached by that name: by
// its member, or by the name the record's layout (its describe()) gives it.
#include <cstdint>
#include <span>
#include <string_view>

#include "formats/record_layout.h"

// A field of a record; exactly one member is set. A number or a flag word is named by its
// member; a fixed-width text, or a slot of one of the record's arrays (a colour of the colour
// table), by the name the record's layout (its describe()) gives it.
template <class Record>
struct RecordField {
  uint8_t Record::*u8 = nullptr;
  int16_t Record::*i16 = nullptr;
  uint16_t Record::*u16 = nullptr;
  uint32_t Record::*u32 = nullptr;
  std::string_view named = {};
};

namespace statement_fields {

// Finds a field of a record's layout by its name, or by its address in the record.
class Lookup {
 public:
  Lookup(std::string_view name, const void* address) : name(name), address_(address) {}
  std::string_view name;  // the name sought, then the name found
  bool found = false;
  long value = 0;                  // a number's value
  std::span<const uint8_t> text;  // a text's bytes

  template <class T>
  void field(const FieldInfo& f, const T& v) {
    if (!sought(f, &v)) return;
    found = true;
    name = f.name;
    value = static_cast<long>(v);
  }
  template <class T, size_t N>
  void field(const FieldInfo&, const std::array<T, N>&) {}
  template <size_t N>
  void bytes(const FieldInfo& f, const std::array<uint8_t, N>& b) {
    if (!sought(f, &b)) return;
    found = true;
    name = f.name;
    text = b;
  }
  template <class S, size_t N, class Describe>
  void records(const FieldInfo&, const std::array<S, N>&, size_t, Describe) {}

 private:
  bool sought(const FieldInfo& f, const void* at) const {
    return address_ != nullptr ? at == address_ : f.name == name;
  }
  const void* address_;
};

// Stores into the field of a record's layout that has the name.
class Store {
 public:
  explicit Store(std::string_view name) : name_(name) {}
  long value = 0;             // for a number
  std::span<uint8_t> text;  // a text's bytes, found
  bool found = false;

  template <class T>
  void field(const FieldInfo& f, T& v) {
    if (f.name != name_) return;
    found = true;
    v = static_cast<T>(value);
  }
  template <class T, size_t N>
  void field(const FieldInfo&, std::array<T, N>&) {}
  template <size_t N>
  void bytes(const FieldInfo& f, std::array<uint8_t, N>& b) {
    if (f.name != name_) return;
    found = true;
    text = b;
  }
  template <class S, size_t N, class Describe>
  void records(const FieldInfo&, std::array<S, N>&, size_t, Describe) {}

 private:
  std::string_view name_;
};

template <class R>
const void* member_address(const R& record, const RecordField<R>& field) {
  return field.u8    ? static_cast<const void*>(&(record.*field.u8))
         : field.i16 ? static_cast<const void*>(&(record.*field.i16))
         : field.u16 ? static_cast<const void*>(&(record.*field.u16))
         : field.u32 ? static_cast<const void*>(&(record.*field.u32))
                     : nullptr;
}

template <class R>
Lookup look_up(const R& record, const RecordField<R>& field) {
  const void* address = member_address(record, field);
  Lookup lookup(field.named, address);
  if (!field.named.empty() || address != nullptr) R::describe(record, lookup);
  return lookup;
}

}  // namespace statement_fields

// The name the record's layout gives the row's field ("log_level"), or "" for a row that
// sets none.
template <class R>
std::string_view field_name(const RecordField<R>& field) {
  static const R record{};
  statement_fields::Lookup lookup = statement_fields::look_up(record, field);
  return lookup.found ? lookup.name : std::string_view();
}

// Whether the field is one of the record's layout.
template <class R>
bool field_known(const RecordField<R>& field) {
  static const R record{};
  return statement_fields::look_up(record, field).found;
}

// A number field's value, widened.
template <class R>
long field_value(const R& record, const RecordField<R>& field) {
  if (field.u8 != nullptr) return record.*field.u8;
  if (field.i16 != nullptr) return record.*field.i16;
  if (field.u16 != nullptr) return record.*field.u16;
  if (field.u32 != nullptr) return record.*field.u32;
  if (field.named.empty()) return 0;
  return statement_fields::look_up(record, field).value;
}

// A number stored into the field as its type keeps it.
template <class R>
void store_field(R& record, const RecordField<R>& field, long value) {
  if (field.u8 != nullptr) record.*field.u8 = static_cast<uint8_t>(value);
  if (field.i16 != nullptr) record.*field.i16 = static_cast<int16_t>(value);
  if (field.u16 != nullptr) record.*field.u16 = static_cast<uint16_t>(value);
  if (field.u32 != nullptr) record.*field.u32 = static_cast<uint32_t>(value);
  if (field.named.empty()) return;
  statement_fields::Store store(field.named);
  store.value = value;
  R::describe(record, store);
}

// The bytes of a fixed-width text field, by its name.
template <class R>
std::span<uint8_t> field_bytes(R& record, std::string_view name) {
  statement_fields::Store store(name);
  R::describe(record, store);
  return store.text;
}
template <class R>
std::span<const uint8_t> field_bytes(const R& record, std::string_view name) {
  return statement_fields::look_up(record, RecordField<R>{.named = name}).text;
}
