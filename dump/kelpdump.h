#pragma once
// kelpdump: shows every file the compiler writes, field by field, as text or as JSON.
#include <functional>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dump/dump_node.h"

struct DumpSinks {
  std::function<void(std::string_view)> out;  // what is shown
  std::function<void(std::string_view)> err;  // messages about files and the command line
};

// The whole program: options and file names as on the command line; returns the exit code
// (0, or 1 when the command line is wrong or any file could not be shown).
int run_kelpdump(const std::vector<std::string>& args, const DumpSinks& sinks);

// Reads and decodes one file (a host path), of the kind named or else of the kind it is
// recognised as. Without a document, `error` says why.
struct DumpResult {
  std::optional<DumpDoc> doc;
  std::string error;
};
DumpResult dump_file(const std::string& path, std::string_view kind_id = {}, bool all = false,
                     bool raw = false);
// The same for a file's content in memory: `name` is its name (for its kind) and `size` the
// size of the whole file, of which `bytes` may be the first DUMP_READ_LIMIT bytes.
DumpResult dump_bytes(const std::string& name, const std::string& host_path,
                      std::span<const uint8_t> bytes, uint64_t size, std::string_view kind_id = {},
                      bool all = false, bool raw = false);
