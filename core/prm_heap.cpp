// The parameter string heap: texts stored once, with equal strings and tails shared.
#include "core/prm_heap.h"

#include <cstring>

#include "core/path_ops.h"
#include "core/run_state.h"
#include "core/text_ops.h"

// Forward scan for the text with its NUL. After a partial match fails the scan does not step
// back; the failing byte is only compared again with the first byte of the text.
std::optional<size_t> heap_find(const PrmHeap& heap, std::string_view text) {
  size_t n = text.size() + 1;
  auto text_byte = [&](size_t i) -> uint8_t {
    return i < text.size() ? static_cast<uint8_t>(text[i]) : 0;
  };
  size_t matched = 0;
  const uint8_t* bytes = heap.bytes.data();
  for (size_t pos = 0; pos < heap.heap_used; ++pos) {
    if (matched == 0) {
      // Nothing matched yet: only a byte equal to the text's first one can start a match.
      const void* next = std::memchr(bytes + pos, text_byte(0), heap.heap_used - pos);
      if (next == nullptr) break;
      pos = static_cast<size_t>(static_cast<const uint8_t*>(next) - bytes);
    }
    uint8_t b = bytes[pos];
    if (b != text_byte(matched) && matched > 0) matched = 0;
    if (b == text_byte(matched)) {
      ++matched;
      // Here pos is at the NUL that ends the match. With C:\MAX stored at offset 1, a search for
      // MAX ends at pos 7 and returns 7 + 1 - 4 = 4, inside the stored string.
      if (matched == n) return pos + 1 - n;
    }
  }
  return std::nullopt;
}

namespace {

std::string without_trailing_blanks(std::string_view text) {
  std::string copy(text);
  drop_trailing_blanks(copy);
  return copy;
}

}  // namespace

std::string heap_string(const PrmHeap& heap, uint16_t offset) {
  std::string out;
  for (size_t i = offset; i < heap.heap_used && heap.bytes[i] != 0; ++i)
    out.push_back(static_cast<char>(heap.bytes[i]));
  return out;
}

uint16_t heap_add(RunState& state, std::string_view text, bool proper) {
  PrmHeap& heap = state.heap;
  size_t n = text.size() + 1;
  if (auto found = heap_find(heap, text)) {
    heap.heap_saved += static_cast<int>(n);
    return static_cast<uint16_t>(*found);
  }
  // The >= keeps heap_used below HEAP_CAPACITY: with 8000 bytes used, 190 characters and their NUL
  // still fit, while 191 are refused.
  if (heap.heap_used + n >= HEAP_CAPACITY) {
    fatal(state, cformat("\n\aRan out of memory while adding `%s' to .PRM heap.\n",
                                 std::string(text).c_str()));
  }
  size_t offset = heap.heap_used;
  std::string stored(text);
  // The search compared the text as given, so a cased copy is shared later only with text already
  // in that form. The casing has to keep the length, since n was counted before it.
  if (proper) proper_case(stored);
  std::copy(stored.begin(), stored.end(), heap.bytes.begin() + static_cast<ptrdiff_t>(offset));
  heap.bytes[offset + stored.size()] = 0;
  heap.heap_used += n;
  return static_cast<uint16_t>(offset);
}

uint16_t heap_add_text(RunState& state, std::string_view text) {
  return heap_add(state, without_trailing_blanks(text), false);
}

uint16_t heap_add_file(RunState& state, std::string_view text) {
  std::string name = without_trailing_blanks(text);
  if (state.prm.sys_path == 0) {
    fatal(state,
          cformat("\n\aError in line %d of control file!  The `Path System' variable MUST be\n"
                  "specified before any other filenames or paths!\n",
                  static_cast<int>(state.ctl_line_number)));
  }
  bool absolute = (name.size() >= 2 && name[1] == ':') ||
                  (!name.empty() && (name[0] == '\\' || name[0] == '/'));
  // No separator is added here, so the stored system path has to end with one. An empty name
  // counts as relative and becomes the system path itself.
  if (!absolute) name = heap_string(state.heap, state.prm.sys_path) + name;
  return heap_add(state, name, false);
}

uint16_t heap_add_dir(RunState& state, std::string_view text) {
  std::string path = without_trailing_blanks(text);
  if (!path.empty() && path.back() != '\\') path.push_back('\\');
  check_dir_path(state, path, true);
  return heap_add(state, path, true);
}

void fatal_out_of_memory(RunState& state) { fatal(state, "\aRan out of memory!\n"); }
