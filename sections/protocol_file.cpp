// The protocol control file: one record per stored protocol, in protocol-number order.
#include "sections/protocol_file.h"

#include "core/prm_heap.h"
#include "core/run_state.h"
#include "core/text_ops.h"
#include "host/files.h"
#include "sections/sections_state.h"

namespace {

std::string protocol_file_name(const RunState& state) {
  if (state.prm.protocol_ctl_file != 0) return heap_string(state.heap, state.prm.protocol_ctl_file);
  return heap_string(state.heap, state.prm.sys_path) + "protocol.orv";
}

}  // namespace

// The first stored protocol starts the file afresh; each later one is appended to the file
// then named. A file that a later "protocolctl" names is started afresh as well by the first
// record this run puts into it, so that what an older compile left there does not stay in
// front of the new records (and grow with every run). The file is held to the end of the
// run, so a fatal error later in the control file leaves the older file whole.
void store_protocol(RunState& state, ProtocolRecord& record, std::string_view name) {
  copy_bounded(record.proto_name, name);
  if (record.proto_name[0] == 0 || !state.options.make_prm) return;
  if (state.sections->protocol_count >= static_cast<int>(PRM_PROTOCOL_COUNT)) {
    fatal(state,
          cformat("\n\aError!  Too many external protocols, line %d.\n", line_number(state)));
  }
  record.type_flags |= PROTO_DEFINED;

  size_t i = static_cast<size_t>(state.sections->protocol_count);
  state.prm.protocol_name[i] = heap_add_text(state, name);
  state.prm.protocol_aux[i] = 0;
  state.prm.protocol_flags[i] = protocol_prm_flags(record.type_flags);
  ++state.sections->protocol_count;

  std::string file_name = protocol_file_name(state);
  host::HostPath path = host::resolve_dos_path(file_name);
  std::string failure = cformat("\n\aCan't open %s!\n", file_name.c_str());
  if (HeldOutput* held = held_output(state, path.path)) {
    held->file.write(encode_record(record));
    return;
  }
  std::optional<host::OutputFile> file = create_output(state, path);
  if (!file) fatal(state, failure);
  file->write(encode_record(record));
  hold_output(state, {file_name, std::move(*file), failure, true, std::nullopt});
}
