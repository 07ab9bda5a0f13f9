#pragma once
// The version both programs show.

inline constexpr const char* KELP_VERSION = "2.01";
