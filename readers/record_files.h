#pragma once
// What most kinds of file have in common: a size that must fit a record layout, and records
// shown one after another through their descriptions.
#include <span>
#include <string>
#include <string_view>

#include "readers/dump_visitor.h"
#include "readers/file_kinds.h"

// "N bytes, where M are expected" and its relatives, or "" when the size fits.
std::string exact_size_misfit(size_t size, size_t expected);
std::string minimum_size_misfit(size_t size, size_t minimum);
std::string record_count_misfit(size_t size, size_t record_size);

// What does not fit in a string area that starts at `start` and runs to the end of the file:
// its first byte must be the NUL of the empty text, and it holds at most `capacity` bytes.
// `area` names it in the message ("heap", "string area").
std::string string_area_misfit(std::span<const uint8_t> bytes, size_t start, size_t capacity,
                               std::string_view area);

// Whether an upper-cased name is NAME, or begins with `prefix` and has `extension`.
bool name_is(std::string_view upper_name, std::string_view name);
bool name_has(std::string_view upper_name, std::string_view prefix, std::string_view extension);

// One record at the start of the file, as the part `part` of the body.
template <class Record>
void show_one_record(const DumpInput& input, DumpNode& body, std::string_view part,
                     const DumpContext& context) {
  dump_record<Record>(body.add(DumpNode::object(std::string(part))), input.bytes, context);
}

// A file of records back to back, as a table `part`; each entry starts with the record's
// offset in the file when `with_offsets` is set.
template <class Record>
DumpNode& show_record_table(const DumpInput& input, DumpNode& body, std::string_view part,
                            bool with_offsets) {
  DumpContext context{{}, input.all, input.raw};
  DumpNode& table = body.add(DumpNode::array(std::string(part)));
  for (size_t at = 0; at + Record::SIZE <= input.bytes.size(); at += Record::SIZE) {
    DumpNode& entry = table.add(DumpNode::object({}));
    if (with_offsets) entry.add(number_node("file_offset", static_cast<int64_t>(at)));
    dump_record<Record>(entry, input.bytes.subspan(at), context);
  }
  return table;
}
