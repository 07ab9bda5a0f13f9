#pragma once
// Compiling small control files in-process and reading fields of the parameter record by
// name, through the record's own layout description.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "test_support.h"

namespace kelp_test {

struct FieldPlace {
  size_t offset;
  size_t width;
  bool is_signed;
};

// Every field of a described record by name: arrays as name[i], sub-records as name[i].field.
// Reserved and text byte arrays appear once, under their own name, with their full width.
template <class Record>
std::map<std::string, FieldPlace> field_places();

// The heap text at an offset of a parameter file's bytes (the heap follows the record).
std::string heap_string_at(const std::vector<uint8_t>& prm_file, uint16_t offset);

// A field's value read from encoded record bytes (fields of at most 8 bytes).
long field_value(const std::vector<uint8_t>& bytes, const FieldPlace& place);

// What a compile left: its exit code and console text, the record as the writer encodes it,
// and the heap.
struct Compiled {
  int exit_code = 0;
  std::string output;
  std::vector<uint8_t> record;
  PrmHeap heap;

  long field(const std::string& name) const;
  // The heap text a heap field points at.
  std::string text(const std::string& name) const;
};

// Compiles `ctl` as board.Ctl in the current (scratch) folder with the given switches.
Compiled compile(const std::string& ctl, std::vector<std::string> switches = {"-p", "-u"},
                 std::deque<std::string> answers = {});

// The control-file lines of one section, with "path system C:\Bbs\" first for the sections
// whose file names need it.
std::string system_with(const std::string& statements);
std::string section(const std::string& name, const std::string& statements);
// A section after a System block of lines 1 to 4: its own line is 5, its first statement 6.
std::string equipment_with(const std::string& statements);
std::string matrix_with(const std::string& statements);
std::string session_with(const std::string& statements);

// The "Unknown statement" warning for a line of board.Ctl, with the progress line of the
// section shown again after it.
std::string unknown_statement(int line, const std::string& word, const std::string& section_name);

// One row of a statement table: control-file lines, the record fields and heap texts they
// must leave, and a message the console must show (without one, no bell may sound at all).
struct FieldCase {
  std::string lines;
  std::vector<std::pair<std::string, long>> fields;
  std::vector<std::pair<std::string, std::string>> texts = {};
  std::string message = "";
};

// Compiles each case as wrap(lines) in a scratch folder holding C:\Bbs\, and checks it.
void check_field_cases(const std::function<std::string(const std::string&)>& wrap,
                       std::span<const FieldCase> cases);

// A language file head with the given words at their offsets (other bytes zero), cut to
// `size` bytes.
std::string language_head(const std::map<size_t, uint16_t>& words, size_t size = 58);

// The sections a parameter file needs, besides what the test adds (a System with the system
// path, Equipment, Session, Language with one language whose file is made, Colours).
std::string required_sections(const ScratchDir& dir);

}  // namespace kelp_test

namespace kelp_test {
namespace detail {

class PlaceCollector {
 public:
  PlaceCollector(std::map<std::string, FieldPlace>& out, std::string prefix, size_t base)
      : out_(out), prefix_(std::move(prefix)), base_(base) {}

  template <class T>
  void field(const FieldInfo& f, const T&) {
    out_[prefix_ + std::string(f.name)] = {base_ + f.offset, sizeof(T), std::is_signed_v<T>};
  }
  template <class T, size_t N>
  void field(const FieldInfo& f, const std::array<T, N>&) {
    for (size_t i = 0; i < N; ++i)
      out_[prefix_ + std::string(f.name) + "[" + std::to_string(i) + "]"] = {
          base_ + f.offset + i * sizeof(T), sizeof(T), std::is_signed_v<T>};
  }
  template <size_t N>
  void bytes(const FieldInfo& f, const std::array<uint8_t, N>&) {
    out_[prefix_ + std::string(f.name)] = {base_ + f.offset, N, false};
  }
  template <class S, size_t N, class Describe>
  void records(const FieldInfo& f, const std::array<S, N>& subs, size_t stride, Describe describe) {
    for (size_t i = 0; i < N; ++i) {
      PlaceCollector sub(out_, prefix_ + std::string(f.name) + "[" + std::to_string(i) + "].",
                         base_ + f.offset + i * stride);
      describe(subs[i], sub);
    }
  }

 private:
  std::map<std::string, FieldPlace>& out_;
  std::string prefix_;
  size_t base_;
};

}  // namespace detail

template <class Record>
std::map<std::string, FieldPlace> field_places() {
  std::map<std::string, FieldPlace> out;
  detail::PlaceCollector collector(out, "", 0);
  Record record{};
  Record::describe(record, collector);
  return out;
}

}  // namespace kelp_test
