#pragma once
// SYSTEMxx.DAT: how one area looks to Opus 1.10 (512 bytes). Texts are NUL-terminated and
// zero-filled to the start of the next field.
#include <array>
#include <cstdint>

#include "formats/area_record.h"
#include "formats/record_layout.h"

struct Opus110AreaRecord {
  static constexpr size_t SIZE = 0x200;
  static constexpr uint16_t VERSION = 110;

  uint16_t version = 0;
  uint16_t reserved_002 = 0;
  uint16_t attribs = 0;  // the first class's attribute word
  std::array<uint8_t, 10> reserved_006{};
  std::array<uint8_t, 64> barricade{};
  std::array<uint8_t, 50> file_info{};
  std::array<uint8_t, 40> download_path{};
  std::array<uint8_t, 40> upload_path{};
  std::array<uint8_t, 62> file_list{};
  uint8_t file_priv = 0;  // an Opus privilege byte
  std::array<uint8_t, 15> reserved_111{};
  uint32_t file_lock = 0;
  std::array<uint8_t, 44> reserved_124{};
  std::array<uint8_t, 50> msg_info{};
  std::array<uint8_t, 62> msg_path{};
  uint8_t msg_priv = 0;  // an Opus privilege byte
  std::array<uint8_t, 15> reserved_1c1{};
  uint32_t msg_lock = 0;
  std::array<uint8_t, 12> reserved_1d4{};
  std::array<uint8_t, 32> msg_name{};

  template <class R, class V>
  static void describe(R& r, V& v) {
    v.field({"version", 0x000}, r.version);
    v.field({"reserved_002", 0x002, FieldKind::Reserved}, r.reserved_002);
    v.field({"attribs", 0x004, FieldKind::Bits, area_names::attr_bits}, r.attribs);
    v.bytes({"reserved_006", 0x006, FieldKind::Reserved}, r.reserved_006);
    v.bytes({"barricade", 0x010, FieldKind::Text}, r.barricade);
    v.bytes({"file_info", 0x050, FieldKind::Text}, r.file_info);
    v.bytes({"download_path", 0x082, FieldKind::Text}, r.download_path);
    v.bytes({"upload_path", 0x0AA, FieldKind::Text}, r.upload_path);
    v.bytes({"file_list", 0x0D2, FieldKind::Text}, r.file_list);
    v.field({"file_priv", 0x110, FieldKind::OpusPriv}, r.file_priv);
    v.bytes({"reserved_111", 0x111, FieldKind::Reserved}, r.reserved_111);
    v.field({"file_lock", 0x120, FieldKind::Keys}, r.file_lock);
    v.bytes({"reserved_124", 0x124, FieldKind::Reserved}, r.reserved_124);
    v.bytes({"msg_info", 0x150, FieldKind::Text}, r.msg_info);
    v.bytes({"msg_path", 0x182, FieldKind::Text}, r.msg_path);
    v.field({"msg_priv", 0x1C0, FieldKind::OpusPriv}, r.msg_priv);
    v.bytes({"reserved_1c1", 0x1C1, FieldKind::Reserved}, r.reserved_1c1);
    v.field({"msg_lock", 0x1D0, FieldKind::Keys}, r.msg_lock);
    v.bytes({"reserved_1d4", 0x1D4, FieldKind::Reserved}, r.reserved_1d4);
    v.bytes({"msg_name", 0x1E0, FieldKind::Text}, r.msg_name);
  }
};
