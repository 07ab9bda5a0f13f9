#pragma once
struct RunState;

// The Opus version 14 and 17 parameter files named by "version14" and "version17".
void write_opus14_prm_file(RunState& state);
void write_opus17_prm_file(RunState& state);
