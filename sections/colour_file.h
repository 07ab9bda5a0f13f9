#pragma once
struct RunState;

// Writes COLOURS.DAT into the system directory.
void write_colour_file(RunState& state);
