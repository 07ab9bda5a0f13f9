#include "areas/area_index.h"

#include "driver/run_state.h"

void write_area_index(RunState&) {}
