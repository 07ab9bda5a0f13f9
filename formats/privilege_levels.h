#pragma once
// The privilege levels as the board's records store them (a signed 16-bit value).
#include <cstdint>

using PrivLevel = int16_t;

constexpr PrivLevel PRIV_TWIT = -2;
constexpr PrivLevel PRIV_DISGRACE = 0;
constexpr PrivLevel PRIV_LIMITED = 1;
constexpr PrivLevel PRIV_NORMAL = 2;
constexpr PrivLevel PRIV_WORTHY = 3;
constexpr PrivLevel PRIV_PRIVIL = 4;
constexpr PrivLevel PRIV_FAVORED = 5;
constexpr PrivLevel PRIV_EXTRA = 6;
constexpr PrivLevel PRIV_CLERK = 7;
constexpr PrivLevel PRIV_ASSTSYSOP = 8;
constexpr PrivLevel PRIV_SYSOP = 10;
constexpr PrivLevel PRIV_HIDDEN = 11;
