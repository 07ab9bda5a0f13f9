// COLOURS.DAT, written into the system directory.
#include "sections/colour_file.h"

#include "core/path_ops.h"
#include "core/run_state.h"
#include "host/files.h"
#include "sections/sections_state.h"

void write_colour_file(RunState& state) {
  // The system path ends in a backslash, or is empty: then the file goes to the current
  // directory.
  std::string name = system_path(state) + "COLOURS.DAT";
  std::optional<host::OutputFile> file = create_output(state, host::resolve_dos_path(name));
  if (!file)
    fatal(state, cformat("Can't open colour data file (`%s')!  Aborting...\n", name.c_str()));
  file->write(encode_record(state.sections->colours));
  // A colour file that cannot be written is reported and skipped; the run goes on.
  hold_output(state, {name, std::move(*file), cformat("Can't write to %s\n", name.c_str()), false,
                      std::nullopt});
}
