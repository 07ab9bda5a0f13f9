#include "sections/colour_file.h"

#include "driver/run_state.h"

void write_colour_file(RunState&) {}
