#pragma once
// DIR.BBS: the description of a message or file area, in that area's directory.
#include <string_view>

struct AreaRecord;
struct RunState;

// The message area's DIR.BBS (a *.MSG area with a description) and the file area's (an area
// with a file description). A missing directory or a file that cannot be written is warned
// about; each file is tried on its own.
void write_dir_bbs_files(RunState& state, const AreaRecord& area, std::string_view name);
