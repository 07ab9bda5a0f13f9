#pragma once
// What differs between two versions of the files the compiler writes, field by field in the
// words kelpdump shows them in: "options[3].priv: normal (2) -> worthy (3)". A text that only
// moved to another offset of its heap or string area is not a change.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "readers/dump_node.h"

// The changed fields of two documents, in the order of the newer one; a field only one of
// them has reads "(none)" on the other side.
std::vector<std::string> diff_docs(const DumpDoc& old_doc, const DumpDoc& new_doc);

struct FileDiff {
  std::vector<std::string> changes;  // "FIELD: OLD -> NEW", one per changed field
  std::string error;                 // why the two could not be compared; empty when they were
};

// Two contents of the file `name` (its last component tells the kind, unless `kind_id` names
// it). Files of no kind kelpdump knows (DIR.BBS, ORIGIN) are compared as their bytes. The host
// paths, where the contents are files on the host, let an area index show the names from the
// name list beside it; without them neither side shows names.
FileDiff diff_contents(const std::string& name, std::span<const uint8_t> old_bytes,
                       std::span<const uint8_t> new_bytes, std::string_view kind_id = {},
                       const std::string& old_host_path = {},
                       const std::string& new_host_path = {});
// Two files on the host.
FileDiff diff_files(const std::string& old_path, const std::string& new_path,
                    std::string_view kind_id = {});

struct FolderDiff {
  std::vector<std::string> lines;   // "PATH: FIELD: OLD -> NEW", "PATH: only in OLD", ...
  std::vector<std::string> errors;  // "PATH: why it could not be compared"
};
// Two folders, with every file below them paired by its path, letter case ignored as DOS
// does.
FolderDiff diff_folders(const std::string& old_folder, const std::string& new_folder,
                        std::string_view kind_id = {});
