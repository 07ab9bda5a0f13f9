/*
 * Defines one function with an empty body, so calling it changes nothing.
 */
#include "menus/verb_table.h"

#include "driver/run_state.h"

void sort_verb_table(RunState&) {}
