#include "msgbase/msgbase.h"

#include "driver/run_state.h"

void msgbase_start(RunState&) {}
void msgbase_end(RunState&) {}
