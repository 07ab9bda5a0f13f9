#pragma once
// Small in-place operations on names, paths and fixed-width record fields.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace host {
class OutputFile;
}

// Raises the first letter of every run of letters and digits and lowers the rest:
// c:\bbs\msg.dat becomes C:\Bbs\Msg.Dat, 2ND becomes 2nd.
std::string& proper_case(std::string& text);
std::string proper_cased(std::string_view text);

void add_trailing_char(std::string& text, char c);
void drop_trailing_char(std::string& text, char c);
// C:\Bbs\ becomes C:\Bbs; a three-character path (a drive root such as C:\) keeps it.
void drop_trailing_backslash(std::string& path);
// Removes trailing blanks and tabs.
void drop_trailing_blanks(std::string& text);
// A keyword value as the board reads it: an opening double quote starts a quoted text in which
// two quotes stand for one and the next single quote ends it; an unquoted value stays as it is.
std::string remove_quotes(std::string_view text);


// Position of the last character of `text` that is in `set`, or npos.
size_t find_last_of(std::string_view text, std::string_view set);

// Writes one text to a file opened in DOS text mode: each newline goes out as CR LF.
void write_formatted(host::OutputFile& file, std::string_view text);

// ASCII letters raised; case-insensitive whole-word keyword comparison.
std::string upper_cased(std::string_view text);
bool same_word(std::string_view a, std::string_view b);
