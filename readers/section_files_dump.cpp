// COLOURS.DAT, the protocol control file and a Plexa data file's header, read back.
#include "readers/section_files_dump.h"

#include "core/console.h"
#include "readers/record_files.h"
#include "formats/plexa_header.h"
#include "formats/colour_table.h"
#include "formats/protocol_record.h"

bool colours_name_fits(std::string_view upper_name) {
  return name_is(upper_name, "COLOURS.DAT");
}

std::string colours_misfit(std::span<const uint8_t> bytes) {
  return exact_size_misfit(bytes.size(), ColourTable::SIZE);
}

void show_colours(const DumpInput& input, DumpNode& body) {
  show_one_record<ColourTable>(input, body, "colours", {{}, input.all});
}

bool protocol_name_fits(std::string_view upper_name) {
  return has_extension(upper_name, ".ORV");
}

// Every stored protocol has its "defined" bit, and the high byte of its flags is 0.
bool protocol_marked(std::span<const uint8_t> bytes) {
  if (bytes.size() < ProtocolRecord::SIZE) return false;
  const uint16_t flags = decode_record<ProtocolRecord>(bytes).type_flags;
  return (flags & PROTO_DEFINED) && (flags >> 8) == 0;
}

std::string protocol_misfit(std::span<const uint8_t> bytes) {
  std::string what = record_count_misfit(bytes.size(), ProtocolRecord::SIZE);
  if (!what.empty()) return what;
  for (size_t at = 0; at < bytes.size(); at += ProtocolRecord::SIZE)
    if (!protocol_marked(bytes.subspan(at)))
      return cformat("the record at offset %zu is not marked as a defined protocol", at);
  return {};
}

void show_protocols(const DumpInput& input, DumpNode& body) {
  show_record_table<ProtocolRecord>(input, body, "protocols", false);
}

bool plexa_name_fits(std::string_view upper_name) {
  return has_extension(upper_name, ".PXD");
}

bool plexa_marked(std::span<const uint8_t> bytes) {
  if (bytes.size() < PlexaBaseHeader::SIZE) return false;
  const PlexaBaseHeader h = decode_record<PlexaBaseHeader>(bytes);
  return h.header_size == PlexaBaseHeader::HEADER_SIZE &&
         h.frame_header_size == PlexaBaseHeader::FRAME_HEADER_SIZE;
}

std::string plexa_misfit(std::span<const uint8_t> bytes) {
  std::string what = minimum_size_misfit(bytes.size(), PlexaBaseHeader::SIZE);
  if (!what.empty()) return what;
  if (uint16_t size = decode_record<PlexaBaseHeader>(bytes).header_size;
      size != PlexaBaseHeader::HEADER_SIZE)
    return cformat("header size %u, where %u is expected", size, PlexaBaseHeader::HEADER_SIZE);
  return {};
}

void show_plexa(const DumpInput& input, DumpNode& body) {
  show_one_record<PlexaBaseHeader>(input, body, "header", {{}, input.all});
  body.add(number_node("file_size", static_cast<int64_t>(input.size)));
}
