#include "opus/opus_priv.h"

namespace {

struct PrivByte {
  int16_t priv;
  uint8_t opus;
};

constexpr PrivByte PRIV_BYTES[] = {
    {-2, 0x10}, {0, 0x30}, {1, 0x40}, {2, 0x50}, {3, 0x60}, {4, 0x70},
    {5, 0x80},  {6, 0x90}, {7, 0xA0}, {8, 0xB0}, {10, 0xD0},
};

// Above the 0xD0 of PRIV_SYSOP, so an unlisted level never ranks below a listed one.
constexpr uint8_t OPUS_PRIV_HIGHEST = 0xE0;

}  // namespace

uint8_t opus_priv_byte(int16_t priv) {
  for (const PrivByte& p : PRIV_BYTES)
    if (p.priv == priv) return p.opus;
  return OPUS_PRIV_HIGHEST;
}
