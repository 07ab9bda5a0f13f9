#pragma once
// The kinds of file the dumper reads: how each is recognised by its name and content, what
// in a file does not fit it, and how its parts are shown.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "readers/dump_node.h"

// The most bytes read of a file: far more than any file the compiler writes (the largest,
// AREA.DAT, holds at most 1296 records of 1120 bytes), so that only a message base, whose
// header alone is shown, is ever read in part.
constexpr size_t DUMP_READ_LIMIT = size_t{16} << 20;

// One file to show.
struct DumpInput {
  std::string name;                // as given on the command line
  std::string host_path;           // where it was read
  std::span<const uint8_t> bytes;  // the file, or its first DUMP_READ_LIMIT bytes
  uint64_t size = 0;               // of the whole file
  bool all = false;                // --all: unused table entries and zero reserved bytes too
  bool raw = false;                // --raw: texts as bytes, not as the board shows them
};

struct FileKind {
  std::string_view id;     // the word of --kind, and "kind" in JSON
  std::string_view title;  // the kind in words
  // Whether a file of this name (its last component, upper-cased) is usually of this kind.
  bool (*name_fits)(std::string_view upper_name);
  // Whether the first bytes carry this kind's mark. Kinds without a mark say true.
  bool (*marked)(std::span<const uint8_t> bytes);
  // Whether the mark is strong enough to tell the kind without the name.
  bool known_by_content;
  // What about the size or content does not fit this kind, or "" when the file fits.
  std::string (*misfit)(std::span<const uint8_t> bytes);
  // Whether only the head of the file is shown, so that a file of any size may fit.
  bool head_only;
  // Adds the file's parts to `body`; called only for a file that fits.
  void (*show)(const DumpInput& input, DumpNode& body);
};

std::span<const FileKind> file_kinds();
const FileKind* kind_by_id(std::string_view id);

// The kind of a file: the forced one, else the first whose name and content fit, else the
// first known by its content alone. `error` says why none was found, or what does not fit
// the kind its name or mark points to.
struct Recognition {
  const FileKind* kind = nullptr;
  std::string error;
  // Without a kind: whether the name, the mark or --kind pointed to one that the file does not
  // fit (false: a file of no kind kelpdump knows).
  bool guessed = false;
};
Recognition recognise(const DumpInput& input, const FileKind* forced);

// Shared name tests.
bool has_extension(std::string_view upper_name, std::string_view extension);
