// Taking back what a failed run made on its way: its new folders, bases and markers.
#include "run/made_this_run.h"

#include "core/run_state.h"
#include "host/files.h"
#include "host/folders.h"

void remove_what_the_run_made(RunState& state) {
  RunOutputs& outputs = state.outputs;
  if (outputs.replacing) return;
  for (auto f = outputs.made_files.rbegin(); f != outputs.made_files.rend(); ++f)
    host::remove_file({*f});
  // Removed as an empty folder alone, never through a link: what another program put there
  // meanwhile keeps its folder.
  for (auto d = outputs.made_folders.rbegin(); d != outputs.made_folders.rend(); ++d)
    host::remove_folder({*d});
  outputs.made_files.clear();
  outputs.made_folders.clear();
  outputs.made_bases.clear();
}
