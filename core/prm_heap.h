#pragma once
// The parameter string heap: every text setting of the parameter file, stored once, NUL
// after NUL, behind the record. Equal strings and tails of stored strings are shared.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct RunState;

constexpr size_t HEAP_CAPACITY = 8192;

struct PrmHeap {
  std::array<uint8_t, HEAP_CAPACITY> bytes{};  // byte 0 is the empty string
  size_t heap_used = 1;
  int heap_saved = 0;
};

// Where adding the text would find it: the offset of its first occurrence as a whole stored
// string or the tail of one, as the search of heap_add sees it; nothing when it would be stored.
std::optional<size_t> heap_find(const PrmHeap& heap, std::string_view text);

// The string stored at an offset (empty when the offset lies outside the used part).
std::string heap_string(const PrmHeap& heap, uint16_t offset);

// Finds or stores a text; proper-cases a newly stored copy when asked.
uint16_t heap_add(RunState& state, std::string_view text, bool proper);
// Plain text values: trailing blanks and tabs dropped.
uint16_t heap_add_text(RunState& state, std::string_view text);
// File names and paths: need the system path, which prefixes relative names.
uint16_t heap_add_file(RunState& state, std::string_view text);
// Directory paths: a backslash appended, qualified, warned about when missing, proper-cased.
uint16_t heap_add_dir(RunState& state, std::string_view text);

[[noreturn]] void fatal_out_of_memory(RunState& state);
