#pragma once
struct RunState;

// Opens and closes the message-base layer for the run.
void msgbase_start(RunState& state);
void msgbase_end(RunState& state);
