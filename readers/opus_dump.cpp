// The Opus files read back: the version 14 and 17 parameter files, SYSTEMxx.BBS, SYSTEMxx.DAT.
#include "readers/opus_dump.h"

#include "core/console.h"
#include "core/prm_heap.h"
#include "readers/record_files.h"
#include "formats/opus103_area_record.h"
#include "formats/opus110_area_record.h"
#include "formats/opus14_prm_record.h"
#include "formats/opus17_prm_record.h"

namespace {

// An Opus parameter file: its version byte first, the heap after the record.
template <class Record>
std::string opus_prm_misfit(std::span<const uint8_t> bytes) {
  std::string what = minimum_size_misfit(bytes.size(), Record::SIZE + 1);
  if (!what.empty()) return what;
  if (bytes[0] != Record::VERSION)
    return cformat("version byte %u, where %u is expected", bytes[0], Record::VERSION);
  return string_area_misfit(bytes, Record::SIZE, HEAP_CAPACITY, "heap");
}

template <class Record>
void show_opus_prm(const DumpInput& input, DumpNode& body) {
  DumpContext context{input.bytes.subspan(Record::SIZE), input.all, input.raw};
  show_one_record<Record>(input, body, "record", context);
  body.add(number_node("heap_size", static_cast<int64_t>(context.strings.size())));
}

}  // namespace

bool opus14_marked(std::span<const uint8_t> bytes) {
  return !bytes.empty() && bytes[0] == Opus14PrmRecord::VERSION;
}
std::string opus14_misfit(std::span<const uint8_t> bytes) {
  return opus_prm_misfit<Opus14PrmRecord>(bytes);
}
void show_opus14(const DumpInput& input, DumpNode& body) {
  show_opus_prm<Opus14PrmRecord>(input, body);
}

bool opus17_marked(std::span<const uint8_t> bytes) {
  return !bytes.empty() && bytes[0] == Opus17PrmRecord::VERSION;
}
std::string opus17_misfit(std::span<const uint8_t> bytes) {
  return opus_prm_misfit<Opus17PrmRecord>(bytes);
}
void show_opus17(const DumpInput& input, DumpNode& body) {
  show_opus_prm<Opus17PrmRecord>(input, body);
}

bool system_bbs_name_fits(std::string_view upper_name) {
  return name_has(upper_name, "SYSTEM", ".BBS");
}
std::string system_bbs_misfit(std::span<const uint8_t> bytes) {
  return exact_size_misfit(bytes.size(), Opus103AreaRecord::SIZE);
}
void show_system_bbs(const DumpInput& input, DumpNode& body) {
  show_one_record<Opus103AreaRecord>(input, body, "record", {{}, input.all});
}

bool system_dat_name_fits(std::string_view upper_name) {
  return name_has(upper_name, "SYSTEM", ".DAT");
}
bool system_dat_marked(std::span<const uint8_t> bytes) {
  return bytes.size() >= Opus110AreaRecord::SIZE &&
         decode_record<Opus110AreaRecord>(bytes).version == Opus110AreaRecord::VERSION;
}
std::string system_dat_misfit(std::span<const uint8_t> bytes) {
  std::string what = exact_size_misfit(bytes.size(), Opus110AreaRecord::SIZE);
  if (!what.empty()) return what;
  if (uint16_t version = decode_record<Opus110AreaRecord>(bytes).version;
      version != Opus110AreaRecord::VERSION)
    return cformat("version %u, where %u is expected", version, Opus110AreaRecord::VERSION);
  return {};
}
void show_system_dat(const DumpInput& input, DumpNode& body) {
  show_one_record<Opus110AreaRecord>(input, body, "record", {{}, input.all});
}
