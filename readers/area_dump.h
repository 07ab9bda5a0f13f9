#pragma once
// The area files: AREA.DAT (area records back to back), MSGALIAS.DAT (area names, each
// with a NUL), AREA.IDX (10-byte entries pointing into AREA.DAT) and its .NDX name list.
#include <span>
#include <string>
#include <string_view>

#include "readers/file_kinds.h"

bool area_dat_name_fits(std::string_view upper_name);
bool area_dat_marked(std::span<const uint8_t> bytes);
std::string area_dat_misfit(std::span<const uint8_t> bytes);
void show_area_dat(const DumpInput& input, DumpNode& body);

bool msgalias_name_fits(std::string_view upper_name);
std::string msgalias_misfit(std::span<const uint8_t> bytes);
void show_msgalias(const DumpInput& input, DumpNode& body);

bool area_idx_name_fits(std::string_view upper_name);
std::string area_idx_misfit(std::span<const uint8_t> bytes);
void show_area_idx(const DumpInput& input, DumpNode& body);

bool area_ndx_name_fits(std::string_view upper_name);
std::string area_ndx_misfit(std::span<const uint8_t> bytes);
void show_area_ndx(const DumpInput& input, DumpNode& body);
