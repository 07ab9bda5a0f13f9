#pragma once
#include <cstdint>

// The Opus privilege byte of a privilege level. Levels Opus has no byte for (-1, 9, hidden
// and anything else) become 0xE0, its highest.
uint8_t opus_priv_byte(int16_t priv);
