#pragma once
// The Session statements with rules of their own, written in files of their own, for the
// Session section's table: each parse with its inverse.
#include <string>

#include "core/statement_rows.h"

struct RunState;

// "define" <priv> <kind> <value...>: the limits of one privilege class.
void session_define(RunState& state, std::string& line);
void print_session_define(PrmStatementOut& out);
// "upload check dupes|dupe [extension]", "upload reward <n>%", "upload space free <n>".
void upload_check_dupes(RunState& state, std::string& line);
void print_upload_check_dupes(PrmStatementOut& out);
void upload_reward(RunState& state, std::string& line);
void print_upload_reward(PrmStatementOut& out);
void upload_space_free(RunState& state, std::string& line);
void print_upload_space_free(PrmStatementOut& out);

// "uses <kind> <file>" (the file must exist) and "file <kind> <file>": a display or help file,
// qualified with the system directory.
void uses_file(RunState& state, std::string& line, uint16_t PrmRecord::*field);
void file_file(RunState& state, std::string& line, uint16_t PrmRecord::*field);
// "uses welcome" and "file welcome" also fill the rookie and second new-user files while
// they are empty.
void uses_welcome(RunState& state, std::string& line);
void file_welcome(RunState& state, std::string& line);
void print_welcome(PrmStatementOut& out);
// The formats of "file date", by the number stored for each.
inline constexpr std::string_view FILE_DATE_FORMAT_WORDS[] = {"mm-dd-yy", "dd-mm-yy", "yy-mm-dd",
                                                              "yymmdd"};
// "file date automatic|none|manual [format]".
void file_date(RunState& state, std::string& line);
void print_file_date(PrmStatementOut& out);
