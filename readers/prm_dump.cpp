// The parameter file read back: the record, then the heap its text fields point into.
#include "readers/prm_dump.h"

#include "core/console.h"
#include "core/prm_heap.h"
#include "readers/record_files.h"
#include "formats/prm_record.h"

namespace {
constexpr uint8_t PRM_RECORD_ID = 0x4F;
constexpr uint8_t PRM_VERSION = 9;
}  // namespace

bool prm_name_fits(std::string_view upper_name) {
  return has_extension(upper_name, ".PRM");
}

bool prm_marked(std::span<const uint8_t> bytes) {
  return !bytes.empty() && bytes[0] == PRM_RECORD_ID;
}

std::string prm_misfit(std::span<const uint8_t> bytes) {
  // The heap always holds at least its leading empty string.
  std::string what = minimum_size_misfit(bytes.size(), PrmRecord::SIZE + 1);
  if (!what.empty()) return what;
  const PrmRecord r = decode_record<PrmRecord>(bytes);
  if (r.record_id != PRM_RECORD_ID)
    return cformat("record id 0x%02X, where 0x%02X is expected", r.record_id, PRM_RECORD_ID);
  if (r.prm_version != PRM_VERSION)
    return cformat("record version %u, where %u is expected", r.prm_version, PRM_VERSION);
  if (r.record_length != PrmRecord::SIZE)
    return cformat("record length %u, where %zu is expected", r.record_length, PrmRecord::SIZE);
  return string_area_misfit(bytes, PrmRecord::SIZE, HEAP_CAPACITY, "heap");
}

void show_prm(const DumpInput& input, DumpNode& body) {
  DumpContext context{input.bytes.subspan(PrmRecord::SIZE), input.all, input.raw};
  show_one_record<PrmRecord>(input, body, "record", context);
  body.add(number_node("heap_size", static_cast<int64_t>(context.strings.size())));
}
