#pragma once
// The parameter file: the 795-byte record, then the string heap its text fields point into.
#include <span>
#include <string>
#include <string_view>

#include "readers/file_kinds.h"

bool prm_name_fits(std::string_view upper_name);
bool prm_marked(std::span<const uint8_t> bytes);
std::string prm_misfit(std::span<const uint8_t> bytes);
void show_prm(const DumpInput& input, DumpNode& body);
