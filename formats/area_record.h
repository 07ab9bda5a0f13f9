#pragma once
// The area record: one message/file area as the board reads it from AREA.DAT, and the small
// records of the area table and the area index that point into that file.
#include <array>
#include <cstdint>
#include <string_view>

#include "formats/record_layout.h"

// Attribute word bits of class_attribs.
constexpr uint16_t ATTR_MATRIX = 0x0001;
constexpr uint16_t ATTR_PRIVATE_ONLY = 0x0004;
constexpr uint16_t ATTR_PUBLIC_ONLY = 0x0008;  // with ATTR_PRIVATE_ONLY: read-only
constexpr uint16_t ATTR_ANONYMOUS = 0x0010;
constexpr uint16_t ATTR_ECHOMAIL = 0x0020;
constexpr uint16_t ATTR_HIGH_BIT = 0x0040;
constexpr uint16_t ATTR_NO = 0x0200;
constexpr uint16_t ATTR_REAL_NAME = 0x0400;
constexpr uint16_t ATTR_CONFERENCE = 0x0800;
constexpr uint16_t ATTR_ALIAS = 0x1000;

// msg_type: the bit tested for each message-base format.
constexpr int16_t MSG_TYPE_DIR_BIT = 0x01;    // a *.MSG directory
constexpr int16_t MSG_TYPE_PLEXA_BIT = 0x02;  // a Plexa base
constexpr int16_t MSG_TYPE_DIR = 1;
constexpr int16_t MSG_TYPE_PLEXA = 2;

// The most characters the Area section stores in each kind of text field (the fields are
// wider: one byte for the NUL and one spare).
constexpr size_t AREA_TEXT_MAX = 78;
constexpr size_t AREA_MENU_NAME_MAX = 11;
constexpr size_t AREA_ORIGIN_TEXT_MAX = 60;
constexpr size_t AREA_MSG_NAME_MAX = 39;
constexpr size_t AREA_NAME_MAX = 9;

constexpr size_t AREA_CLASS_COUNT = 12;
constexpr size_t AREA_OVERRIDE_COUNT = 16;
// Thirty-six by thirty-six: the area table holds no more.
constexpr size_t AREA_TABLE_CAPACITY = 1296;

namespace area_names {
inline constexpr ValueName msg_types[] = {{1, "*.msg"}, {2, "plexa"}};
inline constexpr ValueName attr_bits[] = {
    {ATTR_MATRIX, "matrix"},       {ATTR_PRIVATE_ONLY, "private only"},
    {ATTR_PUBLIC_ONLY, "public only"}, {ATTR_ANONYMOUS, "anonymous"},
    {ATTR_ECHOMAIL, "echomail"},   {ATTR_HIGH_BIT, "high bit"},
    {ATTR_NO, "no"},               {ATTR_REAL_NAME, "realname"},
    {ATTR_CONFERENCE, "conference"}, {ATTR_ALIAS, "alias"}};
}  // namespace area_names

// A command whose privilege the area overrides. An unused entry is all zero.
struct AreaOverride {
  static constexpr size_t SIZE = 8;
  int16_t priv = 0;
  uint32_t lock = 0;
  uint8_t key = 0;  // the command key, upper case
  uint8_t reserved_7 = 0;

  template <class R, class V>
  static void describe(R& r, V& v) {
    v.field({"priv", 0, FieldKind::Priv}, r.priv);
    v.field({"lock", 2, FieldKind::Keys}, r.lock);
    v.field({"key", 6, FieldKind::Char}, r.key);
    v.field({"reserved_7", 7, FieldKind::Reserved}, r.reserved_7);
  }
};

struct AreaRecord {
  static constexpr size_t SIZE = 0x460;
  static constexpr uint16_t RECORD_SIZE = 0x460;

  std::array<uint8_t, 4> signature{};
  uint16_t record_size = 0;
  uint16_t area_key = 0;
  std::array<uint8_t, 40> name{};
  int16_t msg_type = 0;
  std::array<uint8_t, 80> msg_path{};
  std::array<uint8_t, 40> msg_name{};
  std::array<uint8_t, 80> msg_info{};
  std::array<uint8_t, 80> msg_barricade{};
  std::array<uint8_t, 62> origin_text{};
  int16_t msg_priv = 0;
  uint16_t reserved_18a = 0;
  int16_t origin_aka = 0;  // -1 in memory: no origin address yet; written as 0
  std::array<uint8_t, 80> download_path{};
  std::array<uint8_t, 80> upload_path{};
  std::array<uint8_t, 80> file_barricade{};
  std::array<uint8_t, 80> file_list{};
  std::array<uint8_t, 80> file_info{};
  int16_t file_priv = 0;
  uint16_t reserved_320 = 0;
  std::array<uint8_t, 13> msg_menu_name{};
  std::array<uint8_t, 13> file_menu_name{};
  std::array<uint16_t, AREA_CLASS_COUNT> class_attribs{};
  std::array<AreaOverride, AREA_OVERRIDE_COUNT> msg_overrides{};
  std::array<AreaOverride, AREA_OVERRIDE_COUNT> file_overrides{};
  uint32_t msg_lock = 0;
  uint32_t file_lock = 0;
  int16_t renum_days = 0;
  int16_t renum_msgs = 0;

  template <class R, class V>
  static void describe(R& r, V& v) {
    auto override_entry = [](auto& s, auto& sv) { AreaOverride::describe(s, sv); };
    v.bytes({"signature", 0x000, FieldKind::Text}, r.signature);
    v.field({"record_size", 0x004}, r.record_size);
    v.field({"area_key", 0x006, FieldKind::Hex}, r.area_key);
    v.bytes({"name", 0x008, FieldKind::Text}, r.name);
    v.field({"msg_type", 0x030, FieldKind::Choice, area_names::msg_types}, r.msg_type);
    v.bytes({"msg_path", 0x032, FieldKind::Text}, r.msg_path);
    v.bytes({"msg_name", 0x082, FieldKind::Text}, r.msg_name);
    v.bytes({"msg_info", 0x0AA, FieldKind::Text}, r.msg_info);
    v.bytes({"msg_barricade", 0x0FA, FieldKind::Text}, r.msg_barricade);
    v.bytes({"origin_text", 0x14A, FieldKind::Text}, r.origin_text);
    v.field({"msg_priv", 0x188, FieldKind::Priv}, r.msg_priv);
    v.field({"reserved_18a", 0x18A, FieldKind::Reserved}, r.reserved_18a);
    v.field({"origin_aka", 0x18C}, r.origin_aka);
    v.bytes({"download_path", 0x18E, FieldKind::Text}, r.download_path);
    v.bytes({"upload_path", 0x1DE, FieldKind::Text}, r.upload_path);
    v.bytes({"file_barricade", 0x22E, FieldKind::Text}, r.file_barricade);
    v.bytes({"file_list", 0x27E, FieldKind::Text}, r.file_list);
    v.bytes({"file_info", 0x2CE, FieldKind::Text}, r.file_info);
    v.field({"file_priv", 0x31E, FieldKind::Priv}, r.file_priv);
    v.field({"reserved_320", 0x320, FieldKind::Reserved}, r.reserved_320);
    v.bytes({"msg_menu_name", 0x322, FieldKind::Text}, r.msg_menu_name);
    v.bytes({"file_menu_name", 0x32F, FieldKind::Text}, r.file_menu_name);
    v.field({"class_attribs", 0x33C, FieldKind::Bits, area_names::attr_bits}, r.class_attribs);
    v.records({"msg_overrides", 0x354}, r.msg_overrides, AreaOverride::SIZE, override_entry);
    v.records({"file_overrides", 0x3D4}, r.file_overrides, AreaOverride::SIZE, override_entry);
    v.field({"msg_lock", 0x454, FieldKind::Keys}, r.msg_lock);
    v.field({"file_lock", 0x458, FieldKind::Keys}, r.file_lock);
    v.field({"renum_days", 0x45C}, r.renum_days);
    v.field({"renum_msgs", 0x45E}, r.renum_msgs);
  }
};

// A record with its defaults: signature, size, *.MSG type, hidden privileges, no origin.
AreaRecord init_area_record();

// The two-character key of an upper-case area name.
uint16_t area_key_of(std::string_view name);

// Stores at most `max` characters of a text in a fixed field, zero-filling the rest.
template <size_t N>
void set_field_text(std::array<uint8_t, N>& field, std::string_view text, size_t max) {
  copy_bounded(field, text.substr(0, max));
}

// One entry of the area table, and of the .NDX name list that is a copy of it.
struct AreaTableEntry {
  static constexpr size_t SIZE = 14;
  uint32_t record_offset = 0;
  std::array<uint8_t, 10> name{};  // upper case

  template <class R, class V>
  static void describe(R& r, V& v) {
    v.field({"record_offset", 0, FieldKind::Hex}, r.record_offset);
    v.bytes({"name", 4, FieldKind::Text}, r.name);
  }
};

// One record of AREA.IDX.
struct AreaIdxRecord {
  static constexpr size_t SIZE = 10;
  uint16_t name_key = 0;  // first character * 256 + second, from the raw name
  uint32_t record_offset = 0;
  uint32_t reserved = 0;

  template <class R, class V>
  static void describe(R& r, V& v) {
    v.field({"name_key", 0, FieldKind::Hex}, r.name_key);
    v.field({"record_offset", 2, FieldKind::Hex}, r.record_offset);
    v.field({"reserved", 6, FieldKind::Reserved}, r.reserved);
  }
};
