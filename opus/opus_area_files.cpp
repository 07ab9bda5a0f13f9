/*
 * Defines the three area-file writers with empty bodies, so calling them writes nothing.
 */
#include "opus/opus_area_files.h"

#include "areas/area_record.h"
#include "driver/run_state.h"

void write_opus103_files(RunState&, const AreaRecord&, std::string_view) {}
void write_opus110_file(RunState&, const AreaRecord&, std::string_view) {}
void write_origin_file(RunState&, const AreaRecord&) {}
