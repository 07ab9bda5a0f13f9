#include "opus/opus_prm_files.h"

#include "driver/run_state.h"

void write_opus14_prm_file(RunState&) {}
void write_opus17_prm_file(RunState&) {}
