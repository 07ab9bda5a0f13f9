// The parameter file, written beside the control-file argument at the end of a run: the area
// settings' defaults, the record, then the heap.
#include "run/prm_writer.h"

#include "core/dos_name_notes.h"
#include "core/run_state.h"
#include "host/files.h"

namespace {

constexpr int PRM_FILE_VERSION = 9;

struct WriterDefault {
  uint16_t PrmRecord::*field;
  std::string_view text;
};

constexpr WriterDefault WRITER_DEFAULTS[] = {
    {&PrmRecord::area_change_keys, "[]?"},
    {&PrmRecord::highest_msg_area, "ZZZZZZZZZZ"},
    {&PrmRecord::highest_file_area, "ZZZZZZZZZZ"},
    {&PrmRecord::first_msg_area, "1"},
    {&PrmRecord::first_file_area, "1"},
};

bool required_sections_seen(const SectionsSeen& s) {
  return s.seen_system && s.seen_equipment && s.seen_session && s.seen_language &&
         s.seen_colours;
}

}  // namespace

void write_prm_file(RunState& state, std::string_view ctl_argument) {
  for (const WriterDefault& d : WRITER_DEFAULTS)
    if (state.prm.*d.field == 0) state.prm.*d.field = heap_add_text(state, d.text);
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
