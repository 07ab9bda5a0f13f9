#pragma once
// AREA.DAT and MSGALIAS.DAT, open from the first area definition to the end of the run, and
// the area table through which a repeated area finds its record again.
#include <optional>
#include <string_view>

#include "areas/area_state.h"
#include "formats/area_record.h"

struct RunState;

// Creates AREA.DAT on the first call of the run.
void open_area_data(RunState& state);
// The index in the area table of the area with this name (letter case ignored).
std::optional<size_t> find_area(const AreaTable& table, std::string_view name);
// Keys the table's names anew, after its entries have been reordered.
void index_area_names(AreaTable& table);
// The record an area table entry points to.
AreaRecord load_area(const RunState& state, size_t entry);
// Writes a finished record: over its old one for a repeated area (`entry` set), else at the
// end of AREA.DAT with a new table entry under `upper_name`.
void store_area(RunState& state, AreaRecord& record, std::string_view upper_name,
                std::optional<size_t> entry);
// Appends an area name to MSGALIAS.DAT, creating the file in the system directory first.
void add_msg_alias(RunState& state, std::string_view name);
// Holds AREA.DAT and MSGALIAS.DAT for the end of the run once the control file has been read.
void close_area_files(RunState& state);
