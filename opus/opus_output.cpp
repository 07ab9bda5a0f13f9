// How the Opus files reach the disk: each whole or not at all, held to the end of the run.
#include "opus/opus_output.h"

#include "core/run_state.h"
#include "core/text_ops.h"
#include "host/files.h"

namespace {

// DOS drops the trailing blanks of a file name, where the host would keep them in it.
host::HostPath host_target(std::string dos_name) {
  drop_trailing_blanks(dos_name);
  return host::resolve_dos_path(dos_name);
}

}  // namespace

void write_opus_binary_file(RunState& state, const std::string& dos_name,
                            std::span<const uint8_t> bytes, const char* failure_format) {
  std::string failure = cformat(failure_format, dos_name.c_str());
  std::optional<host::OutputFile> file = create_output(state, host_target(dos_name));
  if (!file) fatal(state, failure);
  file->write(bytes);
  hold_output(state, {dos_name, std::move(*file), failure, true, std::nullopt});
}

void write_one_line_file(RunState& state, const std::string& dos_name, std::string_view text,
                         const char* failure_format) {
  std::string failure = cformat(failure_format, dos_name.c_str());
  host::HostPath target = host_target(dos_name);
  std::optional<host::OutputFile> file = create_output(state, target);
  if (!file) {
    // The older file stays, not a version an earlier area of this run held for it.
    drop_held_output(state, target.path);
    warn_skipped_output(state, failure);
    return;
  }
  write_formatted(*file, std::string(text) + "\n");
  hold_output(state, {dos_name, std::move(*file), failure, false, std::nullopt});
}
