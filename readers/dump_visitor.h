#pragma once
// Shows a record through its describe(): each field becomes a node of the dump tree, in
// record order, read by its kind. The same description encodes and decodes the record, so
// what is shown is what the compiler wrote.
#include <array>
#include <span>
#include <type_traits>

#include "formats/record_layout.h"
#include "readers/dump_node.h"
#include "readers/value_format.h"

class DumpVisitor {
 public:
  DumpVisitor(DumpNode& into, const DumpContext& context) : into_(into), context_(context) {}

  template <class T>
  void field(const FieldInfo& f, const T& value) {
    if (f.kind == FieldKind::Reserved && value == 0 && !context_.all) return;
    into_.add(
        scalar_node(std::string(f.name), f, static_cast<int64_t>(value), sizeof(T), context_));
  }

  template <class T, size_t N>
  void field(const FieldInfo& f, const std::array<T, N>& values) {
    size_t shown = N;
    // Unused trailing entries of a string or bit table (languages, protocols) are zero.
    if (!context_.all && (f.kind == FieldKind::Heap || f.kind == FieldKind::Bits))
      while (shown > 0 && values[shown - 1] == 0) --shown;
    DumpNode& list = into_.add(DumpNode::array(std::string(f.name)));
    for (size_t i = 0; i < shown; ++i)
      list.add(scalar_node({}, f, static_cast<int64_t>(values[i]), sizeof(T), context_));
  }

  template <size_t N>
  void bytes(const FieldInfo& f, const std::array<uint8_t, N>& values) {
    if (f.kind == FieldKind::Reserved && !context_.all && all_zero(values)) return;
    into_.add(bytes_node(std::string(f.name), f, values, context_));
  }

  // Tables of sub-records: trailing entries that are all zero, or still hold the
  // sub-record's initial value (a class entry's default limits), are unused and left out
  // unless every entry is asked for.
  template <class S, size_t N, class Describe>
  void records(const FieldInfo& f, const std::array<S, N>& subs, size_t, Describe describe) {
    size_t shown = N;
    if (!context_.all) {
      const std::vector<uint8_t> initial = encode_record(S{});
      const std::vector<uint8_t> zero(initial.size(), 0);
      while (shown > 0) {
        const std::vector<uint8_t> entry = encode_record(subs[shown - 1]);
        if (entry != initial && entry != zero) break;
        --shown;
      }
    }
    DumpNode& list = into_.add(DumpNode::array(std::string(f.name)));
    for (size_t i = 0; i < shown; ++i) {
      DumpNode& entry = list.add(DumpNode::object({}));
      DumpVisitor sub(entry, context_);
      describe(subs[i], sub);
    }
  }

 private:
  template <size_t N>
  static bool all_zero(const std::array<uint8_t, N>& values) {
    for (uint8_t b : values)
      if (b != 0) return false;
    return true;
  }

  DumpNode& into_;
  const DumpContext& context_;
};

// Decodes one record from the start of `bytes` (which holds at least Record::SIZE bytes) and
// adds its fields to `into`.
template <class Record>
void dump_record(DumpNode& into, std::span<const uint8_t> bytes, const DumpContext& context) {
  const Record record = decode_record<Record>(bytes);
  DumpVisitor visitor(into, context);
  Record::describe(record, visitor);
}
