#pragma once
// The Opus area files written for each compiled area with -s103 and -s110.
#include <string_view>

struct RunState;
struct AreaRecord;

// SYSTEMxx.BBS and DIR.BBS of one area (-s103).
void write_opus103_files(RunState& state, const AreaRecord& record, std::string_view name);
// SYSTEMxx.DAT of one area (-s110).
void write_opus110_file(RunState& state, const AreaRecord& record, std::string_view name);
// The origin file of one area (-s103 or -s110).
void write_origin_file(RunState& state, const AreaRecord& record);
