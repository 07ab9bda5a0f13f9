/*
 * Prints a note the first time its key turns up, then redraws the progress display.
 */
#include "driver/notes.h"

#include "driver/run_state.h"

void note_once(RunState& state, std::string_view key, std::string_view text) {
  if (!state.notes_given.emplace(key).second) return;
  state.console.print("\nNote: ");
  state.console.print(text);
  state.console.print("\n");
  reprint_progress(state.progress, state.console);
}
