// The area record's defaults and an area name's two-character key.
#include "formats/area_record.h"

#include "formats/privilege_levels.h"

namespace {

bool is_key_char(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

}  // namespace

AreaRecord init_area_record() {
  AreaRecord r;
  r.signature = {'A', 'D', 'A', 'T'};
  r.record_size = AreaRecord::RECORD_SIZE;
  r.msg_type = MSG_TYPE_DIR;
  r.msg_priv = PRIV_HIDDEN;
  r.file_priv = PRIV_HIDDEN;
  r.origin_aka = -1;
  return r;
}

uint16_t area_key_of(std::string_view name) {
  auto byte = [](char c) { return static_cast<uint16_t>(static_cast<uint8_t>(c)); };
  if (name.empty() || !is_key_char(name[0])) return 0x3030;
  // A name whose second character is no letter or digit is keyed as if it had a leading 0.
  if (name.size() < 2 || !is_key_char(name[1])) return static_cast<uint16_t>(0x3000 | byte(name[0]));
  return static_cast<uint16_t>(byte(name[0]) << 8 | byte(name[1]));
}
