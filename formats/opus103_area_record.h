#pragma once
// SYSTEMxx.BBS: how one area looks to Opus 1.03 (212 bytes). Texts are NUL-terminated and
// zero-filled to their width.
#include <array>
#include <cstdint>

#include "formats/area_record.h"
#include "formats/record_layout.h"

struct Opus103AreaRecord {
  static constexpr size_t SIZE = 0xD4;
  static constexpr size_t PATH_WIDTH = 40;

  uint16_t reserved_00 = 0;
  int16_t priv = 0;  // the message area's level, or the file area's when that is hidden
  std::array<uint8_t, PATH_WIDTH> msg_path{};
  std::array<uint8_t, PATH_WIDTH> barricade{};
  std::array<uint8_t, PATH_WIDTH> help_path{};
  std::array<uint8_t, PATH_WIDTH> upload_path{};
  std::array<uint8_t, PATH_WIDTH> download_path{};
  uint16_t attribs = 0;  // the first class's attribute word
  uint8_t keys = 0;      // keys 1 to 8 of the lock taken with `priv`
  std::array<uint8_t, 5> reserved_cf{};

  template <class R, class V>
  static void describe(R& r, V& v) {
    v.field({"reserved_00", 0x00, FieldKind::Reserved}, r.reserved_00);
    v.field({"priv", 0x02, FieldKind::Priv}, r.priv);
    v.bytes({"msg_path", 0x04, FieldKind::Text}, r.msg_path);
    v.bytes({"barricade", 0x2C, FieldKind::Text}, r.barricade);
    v.bytes({"help_path", 0x54, FieldKind::Text}, r.help_path);
    v.bytes({"upload_path", 0x7C, FieldKind::Text}, r.upload_path);
    v.bytes({"download_path", 0xA4, FieldKind::Text}, r.download_path);
    v.field({"attribs", 0xCC, FieldKind::Bits, area_names::attr_bits}, r.attribs);
    v.field({"keys", 0xCE, FieldKind::Keys}, r.keys);
    v.bytes({"reserved_cf", 0xCF, FieldKind::Reserved}, r.reserved_cf);
  }
};
