#pragma once
// The files of the smaller sections and of the message bases: COLOURS.DAT, the protocol
// control file, and the header of a Plexa data file.
#include <span>
#include <string>
#include <string_view>

#include "readers/file_kinds.h"

bool colours_name_fits(std::string_view upper_name);
std::string colours_misfit(std::span<const uint8_t> bytes);
void show_colours(const DumpInput& input, DumpNode& body);

bool protocol_name_fits(std::string_view upper_name);
bool protocol_marked(std::span<const uint8_t> bytes);
std::string protocol_misfit(std::span<const uint8_t> bytes);
void show_protocols(const DumpInput& input, DumpNode& body);

bool plexa_name_fits(std::string_view upper_name);
bool plexa_marked(std::span<const uint8_t> bytes);
std::string plexa_misfit(std::span<const uint8_t> bytes);
void show_plexa(const DumpInput& input, DumpNode& body);
