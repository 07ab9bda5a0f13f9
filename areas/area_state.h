#pragma once
// The Area section's part of the run's state: the areas stored so far, and AREA.DAT and
// MSGALIAS.DAT as the run holds them from the first area definition to the end of the run
// (areas/area_files.h writes them).
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "formats/area_record.h"
#include "host/files.h"

// The areas stored so far, in order of first definition.
struct AreaTable {
  std::vector<AreaTableEntry> entries;
  // The first entry of each name, keyed by the name in lower case (areas/area_files.h).
  std::unordered_map<std::string, size_t> by_name;
};

struct AreaFiles {
  // Both are held for the end of the run by close_area_files, so a fatal error later in the
  // run leaves the older files whole.
  std::optional<host::OutputFile> area_data;
  std::optional<host::OutputFile> msg_alias;
};

struct AreaState {
  AreaTable table;
  AreaFiles files;
};
