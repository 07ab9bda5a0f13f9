#pragma once
// A menu file (.MNU): a 16-byte header, one 26-byte option per option line, then the string
// area that holds every text the header and the options point at.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "formats/record_layout.h"

// The file a menu name stands for, which the Menu section writes and the board opens: the menu
// directory (empty: none) in front of a plain name; a name with a drive or a directory is
// taken as written. ".MNU" follows.
inline std::string menu_file_name(std::string_view menu_dir, std::string_view name) {
  std::string file_name;
  if (name.find_first_of(":\\/") == std::string_view::npos) file_name = menu_dir;
  return file_name.append(name) + ".MNU";
}

// The string area of one menu: a NUL at offset 0 (the empty text), then each text with its NUL.
constexpr size_t MENU_STRING_AREA_CAPACITY = 8192;
// An option's description is cut to this many characters.
constexpr size_t MENU_DESCRIPTION_MAX = 18;

// header_flags
constexpr uint8_t MENU_SILENT_HEADER = 0x01;

// file_levels: the user levels the menu file is shown to; the header file's are the same bits
// four places up.
constexpr uint8_t MENU_LEVEL_NOVICE = 0x01;
constexpr uint8_t MENU_LEVEL_REGULAR = 0x02;
constexpr uint8_t MENU_LEVEL_EXPERT = 0x04;
constexpr uint8_t MENU_LEVEL_HOTFLASH = 0x08;
constexpr uint8_t MENU_ALL_LEVELS = 0x0F;
constexpr int HEADER_FILE_LEVEL_SHIFT = 4;

// An option's flags.
constexpr uint16_t OPTION_NODSP = 0x0001;
constexpr uint16_t OPTION_CTL = 0x0002;
constexpr uint16_t OPTION_NOCLS = 0x0004;
constexpr uint16_t OPTION_THEN = 0x0008;
constexpr uint16_t OPTION_ELSE = 0x0010;
constexpr uint16_t OPTION_USRLOCAL = 0x0020;
constexpr uint16_t OPTION_USRREMOTE = 0x0040;
constexpr uint16_t OPTION_REREAD = 0x0080;
constexpr uint16_t OPTION_STAY = 0x0100;

// An option's area kinds.
constexpr uint8_t OPTION_AREA_LOCAL = 0x01;
constexpr uint8_t OPTION_AREA_MATRIX = 0x02;
constexpr uint8_t OPTION_AREA_ECHO = 0x04;
constexpr uint8_t OPTION_AREA_CONF = 0x08;
// Offered in every kind of area until an area-kind modifier narrows it.
constexpr uint8_t MENU_ALL_AREA_TYPES = 0x0F;

namespace menu_names {
inline constexpr ValueName header_types[] = {
    {0, "none"}, {1, "message"}, {2, "file"}, {3, "change"}, {4, "chat"}};
inline constexpr ValueName file_level_bits[] = {
    {MENU_LEVEL_NOVICE, "menufile novice"},
    {MENU_LEVEL_REGULAR, "menufile regular"},
    {MENU_LEVEL_EXPERT, "menufile expert"},
    {MENU_LEVEL_HOTFLASH, "menufile hotflash"},
    {MENU_LEVEL_NOVICE << HEADER_FILE_LEVEL_SHIFT, "headerfile novice"},
    {MENU_LEVEL_REGULAR << HEADER_FILE_LEVEL_SHIFT, "headerfile regular"},
    {MENU_LEVEL_EXPERT << HEADER_FILE_LEVEL_SHIFT, "headerfile expert"},
    {MENU_LEVEL_HOTFLASH << HEADER_FILE_LEVEL_SHIFT, "headerfile hotflash"}};
inline constexpr ValueName header_flag_bits[] = {{MENU_SILENT_HEADER, "silentmenuheader"}};
inline constexpr ValueName option_flag_bits[] = {
    {OPTION_NODSP, "nodsp"},         {OPTION_CTL, "ctl"},       {OPTION_NOCLS, "nocls"},
    {OPTION_THEN, "then"},           {OPTION_ELSE, "else"},     {OPTION_USRLOCAL, "usrlocal"},
    {OPTION_USRREMOTE, "usrremote"}, {OPTION_REREAD, "reread"}, {OPTION_STAY, "stay"}};
inline constexpr ValueName area_type_bits[] = {{OPTION_AREA_LOCAL, "local"},
                                               {OPTION_AREA_MATRIX, "matrix"},
                                               {OPTION_AREA_ECHO, "echo"},
                                               {OPTION_AREA_CONF, "conf"}};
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
