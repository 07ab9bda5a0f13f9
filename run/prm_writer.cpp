// The parameter file, written beside the control-file argument at the end of a run: the area
// settings' defaults, the record, then the heap.
#include "run/prm_writer.h"

#include "core/dos_name_notes.h"
#include "core/run_state.h"
#include "core/statement_tables.h"
#include "host/files.h"

namespace {

constexpr int PRM_FILE_VERSION = 9;

bool required_sections_seen(const SectionsSeen& s) {
  return s.seen_system && s.seen_equipment && s.seen_session && s.seen_language &&
         s.seen_colours;
}

}  // namespace

void write_prm_file(RunState& state, std::string_view ctl_argument) {
  // The texts the board needs that no statement set, in the order of the Session rows.
  for (const PrmStatement& row : session_statements())
    if (!row.writer_default.empty() && state.prm.*row.field.u16 == 0)
      state.prm.*row.field.u16 = heap_add_text(state, row.writer_default);
  state.console.print(cformat("\nWriting Orvane Version %d PRM file...", PRM_FILE_VERSION));
  if (!required_sections_seen(state.seen)) {
    constexpr std::string_view MISSING =
        "\n\aWarning!  PRM creation specified, but all sections are not present!";
    state.console.print(MISSING);
    report_diagnostic(state, Severity::warning, MISSING);
    skip_output(state);
    return;
  }
  std::string name = std::string(ctl_argument) + ".Prm";
  std::string failure = cformat("\n\aError opening `%s' for write!\n", name.c_str());
  host::HostPath path = host::resolve_host_path(name);
  std::optional<host::OutputFile> file = create_output(state, path);
  if (!file) fatal(state, failure);
  file->write(encode_record(state.prm));
  file->write(std::span<const uint8_t>(state.heap.bytes.data(), state.heap.heap_used));
  hold_output(state, {name, std::move(*file), failure, true, std::nullopt});
  note_prm_file_name(state, path);
}
