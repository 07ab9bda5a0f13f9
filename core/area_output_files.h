#pragma once
// AREA.DAT and MSGALIAS.DAT as the run holds them, from the first area definition to the end
// of the run (areas/area_files.h writes them).
#include <optional>

#include "host/files.h"

struct AreaFiles {
  // Both are held for the end of the run by close_area_files, so a fatal error later in the
  // run leaves the older files whole.
  std::optional<host::OutputFile> area_data;
  std::optional<host::OutputFile> msg_alias;
};
