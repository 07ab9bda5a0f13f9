#pragma once
// The Opus files: the version 14 and 17 parameter files (record, then the parameter heap),
// SYSTEMxx.BBS of Opus 1.03 and SYSTEMxx.DAT of Opus 1.10.
#include <span>
#include <string>
#include <string_view>

#include "readers/file_kinds.h"

bool opus14_marked(std::span<const uint8_t> bytes);
std::string opus14_misfit(std::span<const uint8_t> bytes);
void show_opus14(const DumpInput& input, DumpNode& body);

bool opus17_marked(std::span<const uint8_t> bytes);
std::string opus17_misfit(std::span<const uint8_t> bytes);
void show_opus17(const DumpInput& input, DumpNode& body);

bool system_bbs_name_fits(std::string_view upper_name);
std::string system_bbs_misfit(std::span<const uint8_t> bytes);
void show_system_bbs(const DumpInput& input, DumpNode& body);

bool system_dat_name_fits(std::string_view upper_name);
bool system_dat_marked(std::span<const uint8_t> bytes);
std::string system_dat_misfit(std::span<const uint8_t> bytes);
void show_system_dat(const DumpInput& input, DumpNode& body);
