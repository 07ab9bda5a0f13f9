#pragma once
// The Opus parameter files a control file asks for: their names, empty when not asked for.
#include <cstddef>
#include <string>

// Opus parameter file names hold at most this many characters.
constexpr size_t OPUS_PRM_NAME_MAX = 119;

struct OpusState {
  std::string opus14_prm_name;
  std::string opus17_prm_name;
};
