// The Opus privilege byte of each privilege level.
#include "formats/opus_priv.h"

#include "formats/privilege_levels.h"

namespace {

struct PrivByte {
  int16_t priv;
  uint8_t opus;
};

constexpr PrivByte PRIV_BYTES[] = {
    {PRIV_TWIT, 0x10},   {PRIV_DISGRACE, 0x30}, {PRIV_LIMITED, 0x40},   {PRIV_NORMAL, 0x50},
    {PRIV_WORTHY, 0x60}, {PRIV_PRIVIL, 0x70},   {PRIV_FAVORED, 0x80},   {PRIV_EXTRA, 0x90},
    {PRIV_CLERK, 0xA0},  {PRIV_ASSTSYSOP, 0xB0}, {PRIV_SYSOP, 0xD0},
};

constexpr uint8_t OPUS_PRIV_HIGHEST = 0xE0;

}  // namespace

uint8_t opus_priv_byte(int16_t priv) {
  for (const PrivByte& p : PRIV_BYTES)
    if (p.priv == priv) return p.opus;
  return OPUS_PRIV_HIGHEST;
}
