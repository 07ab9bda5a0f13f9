// kelp's own notes: each printed once a run, after the system's message of its line.
#include "core/notes.h"

#include "core/run_state.h"

void note_once(RunState& state, std::string_view key, std::string_view text) {
  // emplace tests and records the key in one step.
  if (!state.notes_given.emplace(key).second) return;
  state.console.print("\nNote: ");
  state.console.print(text);
  state.console.print("\n");
  reprint_progress(state.progress, state.console);
}

bool noted(const RunState& state, std::string_view key) {
  if (state.notes_given.contains(key)) return true;
  for (const WaitingNote& w : state.waiting_notes)
    if (w.key == key) return true;
  return false;
}

void note_after_line(RunState& state, std::string key, std::string text) {
  if (noted(state, key)) return;
  state.waiting_notes.push_back({std::move(key), std::move(text)});
}

void print_waiting_notes(RunState& state) {
  std::vector<WaitingNote> waiting = std::move(state.waiting_notes);
  // A moved-from vector has no promised content, so it is emptied explicitly.
  state.waiting_notes.clear();
  for (const WaitingNote& w : waiting) note_once(state, w.key, w.text);
}
