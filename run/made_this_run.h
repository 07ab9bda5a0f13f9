#pragma once
// A run that fails leaves nothing new: the folders, message bases and markers it made while it
// read the control file go again when it ends fatally or --strict replaces nothing.
struct RunState;

// Removes what the run made, newest first (a folder only when it is empty again), unless the
// run began replacing files already: then its commit record leaves the rest to the next run.
void remove_what_the_run_made(RunState& state);
