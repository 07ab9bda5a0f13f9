#pragma once
struct RunState;

// Writes AREA.IDX and its .NDX name list at the end of a run with -a.
void write_area_index(RunState& state);
