#pragma once
// kelp's own notes: lines of their own on the console, after the system's message of the same
// line, never inside one. A note says something the system would not, about the host or the
// board's view of what was compiled; the run goes on and its result does not change.
#include <string>
#include <string_view>

struct RunState;

// Prints "Note: TEXT" on a line of its own and shows the progress line again below it, the
// first time `key` is noted in the run; later notes of the same key are not printed.
void note_once(RunState& state, std::string_view key, std::string_view text);

// The same note, kept until the control-file line being compiled is done, so that it follows
// the system's messages of that line: print_waiting_notes prints it.
void note_after_line(RunState& state, std::string key, std::string text);
// Whether a note of `key` was given in the run or waits for its line: its text need not be made.
bool noted(const RunState& state, std::string_view key);
// Prints the notes kept by note_after_line, in their order.
void print_waiting_notes(RunState& state);
