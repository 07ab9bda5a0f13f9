#pragma once
// The Session statements that live in files of their own, for the Session section's table.
#include <string>

struct RunState;

// "define" <priv> <kind> <value...>: the limits of one privilege class.
void session_define(RunState& state, std::string& line);
// "upload" ...: checks, reward, log, .bbs level and free space.
void session_upload(RunState& state, std::string& line);

enum class FileStatement { uses, file };
// "uses" <kind> <file> and "file" <kind> <file>: the display and help files, and "file date".
void parse_session_file_statement(RunState& state, std::string& line, FileStatement which);
