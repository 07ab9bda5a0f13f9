// The Opus version 14 and 17 parameter files named by "version14" and "version17".
#include "opus/opus_prm_files.h"

#include "core/run_state.h"
#include "formats/opus14_prm_record.h"
#include "formats/opus17_prm_record.h"
#include "opus/opus_output.h"
#include "opus/opus_state.h"

namespace {

// The record, then the used part of the heap, exactly as the board's own parameter file
// carries it, so the record's heap offsets hold in this file too.
void write_opus_prm_file(RunState& state, int version, const std::string& name,
                         std::vector<uint8_t> record) {
  state.console.print(cformat("\nWriting Opus Version %d PRM file...", version));
  const PrmHeap& heap = state.heap;
  record.insert(record.end(), heap.bytes.begin(),
                heap.bytes.begin() + static_cast<ptrdiff_t>(heap.heap_used));
  write_opus_binary_file(state, name, record, "\n\aError opening `%s' for write!\n");
}

}  // namespace

void write_opus14_prm_file(RunState& state) {
  write_opus_prm_file(state, Opus14PrmRecord::VERSION, state.opus->opus14_prm_name,
                      encode_record(opus14_from_prm(state.prm)));
}

void write_opus17_prm_file(RunState& state) {
  write_opus_prm_file(state, Opus17PrmRecord::VERSION, state.opus->opus17_prm_name,
                      encode_record(opus17_from_prm(state.prm)));
}
