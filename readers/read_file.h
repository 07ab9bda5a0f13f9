#pragma once
// One output of the compiler read back into its named fields: a file on the host, or a
// content in memory, of the kind named or else of the kind it is recognised as.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "readers/dump_node.h"

// Reads and decodes one file (a host path), of the kind named or else of the kind it is
// recognised as. Without a document, `error` says why.
struct DumpResult {
  std::optional<DumpDoc> doc;
  std::string error;
  // Without a document: whether the file is of no kind kelpdump knows (nothing pointed to
  // one), rather than one that does not fit the kind it looked like.
  bool of_no_kind = false;
};
DumpResult dump_file(const std::string& path, std::string_view kind_id = {}, bool all = false,
                     bool raw = false);
// The same for a file's content in memory: `name` is its name (for its kind) and `size` the
// size of the whole file, of which `bytes` may be the first DUMP_READ_LIMIT bytes.
DumpResult dump_bytes(const std::string& name, const std::string& host_path,
                      std::span<const uint8_t> bytes, uint64_t size, std::string_view kind_id = {},
                      bool all = false, bool raw = false);
