#include "formats/plexa_header.h"

PlexaBaseHeader new_plexa_header(std::string_view base_name) {
  PlexaBaseHeader h;
  h.header_size = PlexaBaseHeader::HEADER_SIZE;
  h.next_uid = 1;
  copy_bounded(h.base_name, base_name);
  h.end_offset = PlexaBaseHeader::SIZE;
  h.frame_header_size = PlexaBaseHeader::FRAME_HEADER_SIZE;
  return h;
}
