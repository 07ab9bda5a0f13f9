#pragma once
// A menu file (.MNU): a 16-byte header, one 26-byte option per option line, then the string
// area that holds every text the header and the options point at.
#include <array>
#include <cstdint>

#include "formats/record_layout.h"

// The string area of one menu: a NUL at offset 0 (the empty text), then each text with its NUL.
constexpr size_t MENU_STRING_AREA_CAPACITY = 8192;

namespace menu_names {
inline constexpr ValueName header_types[] = {
    {0, "none"}, {1, "message"}, {2, "file"}, {3, "change"}, {4, "chat"}};
inline constexpr ValueName file_level_bits[] = {
    {0x01, "menufile novice"},   {0x02, "menufile regular"},   {0x04, "menufile expert"},
    {0x08, "menufile hotflash"}, {0x10, "headerfile novice"},  {0x20, "headerfile regular"},
    {0x40, "headerfile expert"}, {0x80, "headerfile hotflash"}};
inline constexpr ValueName header_flag_bits[] = {{0x01, "silentmenuheader"}};
inline constexpr ValueName option_flag_bits[] = {
    {0x0001, "nodsp"},     {0x0002, "ctl"},    {0x0004, "nocls"},
    {0x0008, "then"},      {0x0010, "else"},   {0x0020, "usrlocal"},
    {0x0040, "usrremote"}, {0x0080, "reread"}, {0x0100, "stay"}};
inline constexpr ValueName area_type_bits[] = {
    {0x01, "local"}, {0x02, "matrix"}, {0x04, "echo"}, {0x08, "conf"}};
}  // namespace menu_names

struct MenuFileHeader {
  static constexpr size_t SIZE = 16;

  uint16_t header_type = 0;
  uint16_t option_count = 0;
  int16_t menu_length = 0;
  int16_t menu_colour = -1;
  uint16_t title = 0;  // string-area offsets; 0 = none
  uint16_t header_file = 0;
  uint16_t menu_file = 0;
  uint8_t file_levels = 0;
  uint8_t header_flags = 0;

  template <class R, class V>
  static void describe(R& r, V& v) {
    using namespace menu_names;
    v.field({"header_type", 0, FieldKind::Choice, header_types}, r.header_type);
    v.field({"option_count", 2, FieldKind::Number}, r.option_count);
    v.field({"menu_length", 4, FieldKind::Number}, r.menu_length);
    v.field({"menu_colour", 6, FieldKind::Number}, r.menu_colour);
    v.field({"title", 8, FieldKind::Heap}, r.title);
    v.field({"header_file", 10, FieldKind::Heap}, r.header_file);
    v.field({"menu_file", 12, FieldKind::Heap}, r.menu_file);
    v.field({"file_levels", 14, FieldKind::Bits, file_level_bits}, r.file_levels);
    v.field({"header_flags", 15, FieldKind::Bits, header_flag_bits}, r.header_flags);
  }
};

// Offered in every kind of area until an area-kind modifier narrows it.
constexpr uint8_t MENU_ALL_AREA_TYPES = 0x0F;

struct MenuOption {
  static constexpr size_t SIZE = 26;

  uint16_t command = 0;
  int16_t priv = 0;
  uint32_t lock = 0;
  uint16_t flags = 0;
  uint16_t description = 0;  // string-area offsets; 0 = none
  uint16_t second_text = 0;
  uint16_t argument = 0;
  uint8_t area_types = MENU_ALL_AREA_TYPES;
  std::array<uint8_t, 9> reserved{};

  template <class R, class V>
  static void describe(R& r, V& v) {
    using namespace menu_names;
    v.field({"command", 0, FieldKind::Number}, r.command);
    v.field({"priv", 2, FieldKind::Priv}, r.priv);
    v.field({"lock", 4, FieldKind::Keys}, r.lock);
    v.field({"flags", 8, FieldKind::Bits, option_flag_bits}, r.flags);
    v.field({"description", 10, FieldKind::Heap}, r.description);
    v.field({"second_text", 12, FieldKind::Heap}, r.second_text);
    v.field({"argument", 14, FieldKind::Heap}, r.argument);
    v.field({"area_types", 16, FieldKind::Bits, area_type_bits}, r.area_types);
    v.bytes({"reserved", 17, FieldKind::Reserved}, r.reserved);
  }
};
