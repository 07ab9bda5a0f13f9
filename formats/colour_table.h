#pragma once
// The colour table: one text attribute per screen element of the board, in slot order. It is
// COLOURS.DAT byte for byte (52 bytes, no header).
#include <array>
#include <cstdint>
#include <string_view>

#include "formats/record_layout.h"

struct ColourElement {
  std::string_view name;  // as a Colours statement names it: two words
  uint8_t default_attribute;
};

// Indexed by slot, which is also the byte offset in COLOURS.DAT.
inline constexpr ColourElement COLOUR_ELEMENTS[] = {
    {"menu name", 0x0E},       {"menu highlight", 0x0E},  {"menu text", 0x07},
    {"file name", 0x0E},       {"file size", 0x05},       {"file date", 0x02},
    {"file desc", 0x03},       {"file find", 0x0E},       {"file offline", 0x04},
    {"file new", 0x82},        {"message from", 0x03},    {"message to", 0x03},
    {"message subj", 0x03},    {"message fromtxt", 0x0E}, {"message totxt", 0x0E},
    {"message subjtxt", 0x0E}, {"message date", 0x0A},    {"message attrib", 0x0A},
    {"message address", 0x03}, {"message locus", 0x02},   {"message body", 0x03},
    {"message quote", 0x07},   {"message kludge", 0x0D},  {"hotflash bar", 0x70},
    {"hotflash more", 0x7C},   {"hotflash clear", 0x77},  {"status bar", 0x70},
    {"status chat", 0xF0},     {"status key", 0x70},      {"fsr msgnum", 0x1C},
    {"fsr msglinks", 0x1E},    {"fsr attribute", 0x1E},   {"fsr msginfo", 0x1E},
    {"fsr date", 0x1F},        {"fsr address", 0x1E},     {"fsr static", 0x1F},
    {"fsr border", 0x1B},      {"popup text", 0x1F},      {"popup border", 0x1E},
    {"popup highlight", 0x1E}, {"popup list", 0x70},      {"popup lselect", 0x47},
    {"wfc status", 0x1F},      {"wfc statusbor", 0x1E},   {"wfc modem", 0x17},
    {"wfc modembor", 0x1A},    {"wfc keys", 0x1E},        {"wfc keysbor", 0x1F},
    {"wfc activity", 0x1F},    {"wfc activitybor", 0x1B}, {"wfc name", 0x0E},
    {"wfc line", 0x0F},
};

constexpr size_t COLOUR_SLOTS = std::size(COLOUR_ELEMENTS);

// A text attribute: the foreground in bits 0-3, the background in bits 4-6, blink in bit 7.
constexpr uint8_t COLOUR_FOREGROUND = 0x0F;
constexpr uint8_t COLOUR_BACKGROUND = 0x70;
constexpr uint8_t COLOUR_BLINK = 0x80;
constexpr int COLOUR_BACKGROUND_SHIFT = 4;

// The colour words and their numbers, looked up in this order, so "grey" is found before
// "gray"; the first word of a number is the one it is written as.
inline constexpr ValueName COLOUR_NAMES[] = {
    {0, "Black"},    {1, "Blue"},      {2, "Green"},      {3, "Cyan"},       {4, "Red"},
    {5, "Magenta"},  {6, "Brown"},     {7, "Grey"},       {7, "Gray"},       {8, "DarkGrey"},
    {8, "DarkGray"}, {9, "LightBlue"}, {10, "LightGreen"}, {11, "LightCyan"}, {12, "LightRed"},
    {13, "LightMagenta"}, {14, "Yellow"}, {15, "White"},
};

// The word a colour number is written as ("LightBlue").
constexpr std::string_view colour_name(unsigned number) {
  for (const ValueName& c : COLOUR_NAMES)
    if (c.value == number) return c.name;
  return {};
}
static_assert(COLOUR_SLOTS == 52);

struct ColourTable {
  static constexpr size_t SIZE = COLOUR_SLOTS;

  std::array<uint8_t, COLOUR_SLOTS> slots = [] {
    std::array<uint8_t, COLOUR_SLOTS> defaults{};
    for (size_t i = 0; i < COLOUR_SLOTS; ++i) defaults[i] = COLOUR_ELEMENTS[i].default_attribute;
    return defaults;
  }();

  template <class R, class V>
  static void describe(R& r, V& v) {
    for (size_t i = 0; i < COLOUR_SLOTS; ++i)
      v.field({COLOUR_ELEMENTS[i].name, i, FieldKind::Colour}, r.slots[i]);
  }
};
