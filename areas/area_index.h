#pragma once
struct RunState;

// Writes AREA.IDX and its .NDX name list at the end of a run with -a, and puts AREA.DAT and
// MSGALIAS.DAT in place together with them.
void write_area_index(RunState& state);
